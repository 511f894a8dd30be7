#!/usr/bin/env python3
"""Writes the help of a hostsim command from its page, the one text of both:
`hostsim run --help` from docs/script-language.md, `hostsim inspect --help` from
docs/inspect.md.

    help_text.py PAGE HEADER        the C++ header with the text, as the constant
                                    its file name gives (host/run_help.h: kRunHelp)
    help_text.py --text PAGE        the text itself, on standard output
    help_text.py --check HOSTSIM COMMAND PAGE [COMMAND PAGE]...
                                    fails when `HOSTSIM COMMAND --help` differs
                                    from the text of PAGE

The page's Markdown becomes plain text: the title line goes, a heading becomes
its words and a colon, a fenced block is indented by two spaces, backticks and
link targets are dropped.
"""

import os
import re
import subprocess
import sys


def plain(page):
    lines = page.splitlines()
    if lines and lines[0].startswith("# "):
        lines = lines[1:]
    out, fenced = [], False
    for line in lines:
        if line.startswith("```"):
            fenced = not fenced
            continue
        if fenced:
            out.append(("  " + line).rstrip())
            continue
        if m := re.fullmatch(r"#+ (.*)", line):
            out.append(m.group(1) + ":")
            continue
        line = re.sub(r"\[([^]]*)\]\([^)]*\)", r"\1", line)
        out.append(line.replace("`", ""))
    text = "\n".join(out).strip("\n") + "\n"
    return re.sub(r"\n{3,}", "\n\n", text)


def constant(header_path):
    """host/inspect_help.h: kInspectHelp."""
    words = os.path.basename(header_path).removesuffix(".h").split("_")
    return "k" + "".join(word.capitalize() for word in words)


def header(text, page_path, header_path):
    if ')help"' in text:
        raise SystemExit("help_text: the page holds the raw string's end )help\"")
    return ("// Written by scripts/help_text.py from %s; do not edit.\n"
            "#pragma once\n\ninline constexpr char %s[] =\n    R\"help(%s)help\";\n"
            % (page_path, constant(header_path), text))


def main(argv):
    if len(argv) == 3 and argv[1] == "--text":
        sys.stdout.write(plain(open(argv[2]).read()))
        return 0
    if len(argv) >= 5 and len(argv) % 2 == 1 and argv[1] == "--check":
        status = 0
        for command, page in zip(argv[3::2], argv[4::2]):
            shown = subprocess.run([argv[2], command, "--help"], capture_output=True, text=True).stdout
            if shown != plain(open(page).read()):
                sys.stderr.write("help_text: `hostsim %s --help` is not the text of %s\n" % (command, page))
                status = 1
        return status
    if len(argv) == 3:
        text = header(plain(open(argv[1]).read()), argv[1], argv[2])
        try:
            if open(argv[2]).read() == text:
                return 0
        except OSError:
            pass
        with open(argv[2], "w") as f:
            f.write(text)
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
