#!/usr/bin/env python3
"""Writes `hostsim run --help` from docs/script-language.md, the one text of both.

    help_text.py PAGE HEADER        the C++ header with the text as kRunHelp
    help_text.py --text PAGE        the text itself, on standard output
    help_text.py --check HOSTSIM PAGE
                                    fails when `HOSTSIM run --help` differs

The page's Markdown becomes plain text: the title line goes, a heading becomes
its words and a colon, a fenced block is indented by two spaces, backticks and
link targets are dropped.
"""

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


def header(text):
    if ')help"' in text:
        raise SystemExit("help_text: the page holds the raw string's end )help\"")
    return ("// Written by scripts/help_text.py from docs/script-language.md; do not edit.\n"
            "#pragma once\n\ninline constexpr char kRunHelp[] =\n    R\"help(%s)help\";\n" % text)


def main(argv):
    if len(argv) == 3 and argv[1] == "--text":
        sys.stdout.write(plain(open(argv[2]).read()))
        return 0
    if len(argv) == 4 and argv[1] == "--check":
        shown = subprocess.run([argv[2], "run", "--help"], capture_output=True, text=True).stdout
        if shown != plain(open(argv[3]).read()):
            sys.stderr.write("help_text: `hostsim run --help` is not the text of %s\n" % argv[3])
            return 1
        return 0
    if len(argv) == 3:
        text = header(plain(open(argv[1]).read()))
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
