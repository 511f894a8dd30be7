#!/usr/bin/env python3
"""Writes the generated part of fuzz/fuzz_script.dict: the selectors of the seam's
messages (the rows of platform/seam_messages.h) and the names of the entries (the
rows of plugin/tables.h). The part above the marker line is written by hand and
kept as it is.

    scripts/fuzz-dictionary.py           rewrite fuzz/fuzz_script.dict
    scripts/fuzz-dictionary.py --check   change nothing; fail with the difference
                                         when the file is not what this writes
"""
import difflib
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DICTIONARY = "fuzz/fuzz_script.dict"
MARKER = "# ---- below: written by scripts/fuzz-dictionary.py from the seam's and the tables' rows"


def read(relative):
    with open(os.path.join(ROOT, relative), encoding="utf-8") as f:
        return f.read()


def selectors(seam):
    """A raise names the selector it fires at: every message the seam sends, but
    the exception's own (sent by the bridge to the exception it has caught)."""
    found = []
    joined = re.sub(r"\\\n", " ", seam)  # the rows across their continuation lines
    for selector, cls, kind in re.findall(r'\bX\(\w+,\s*"([^"]+)",\s*(\w+),\s*(\w+),', joined):
        if cls == "NSException" and kind != "kAddedClassMethod":
            continue
        if selector not in found:
            found.append(selector)
    return found


def entry_names(tables):
    """The name each row's declaration gives its entry, on either route."""
    joined = re.sub(r"\\\n", " ", tables)
    names = re.findall(r'(?:^|\s)[MPBSF]\((?:\w+,\s*)?"(\w+)', joined)
    return sorted(set(names))


def dictionary():
    current = read(DICTIONARY)
    if MARKER not in current:
        raise SystemExit("fuzz-dictionary: %s has no line %r" % (DICTIONARY, MARKER))
    head = current[:current.index(MARKER)]
    lines = [MARKER]
    lines += ['"%s"' % s for s in selectors(read("platform/seam_messages.h"))]
    lines += ['"%s"' % n for n in entry_names(read("plugin/tables.h"))]
    return head + "\n".join(lines) + "\n"


def main(argv):
    wanted = dictionary()
    path = os.path.join(ROOT, DICTIONARY)
    if argv[1:] == ["--check"]:
        current = read(DICTIONARY)
        if current == wanted:
            print("fuzz-dictionary: %s is current" % DICTIONARY)
            return 0
        sys.stdout.writelines(difflib.unified_diff(current.splitlines(True), wanted.splitlines(True),
                                                   DICTIONARY, "written by scripts/fuzz-dictionary.py"))
        print("fuzz-dictionary: %s is stale; run python3 scripts/fuzz-dictionary.py" % DICTIONARY)
        return 1
    if argv[1:]:
        sys.stderr.write("usage: scripts/fuzz-dictionary.py [--check]\n")
        return 2
    with open(path, "w", encoding="utf-8") as f:
        f.write(wanted)
    print("wrote %s" % DICTIONARY)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
