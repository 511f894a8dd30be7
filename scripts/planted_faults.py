#!/usr/bin/env python3
"""The parts of scripts/planted-faults.sh that read and write files.

    planted_faults.py table TABLE                  the rows of the table, one a line
    planted_faults.py apply TREE FILE FIND REPLACE a row's fault, in the tree at TREE
    planted_faults.py sync ROOT BASE               the tree at ROOT copied to BASE

table: NAME, FILE, FIND, REPLACE, BUILD, CHECK and WORDS of each row, each ended
by a record separator (not white space, so that an empty field stays one), the
words joined by a unit separator. Fails on a malformed block, saying where.

apply: FIND must be in FILE exactly once; fails, saying why, when the fault no
longer applies.

sync: the tracked files of ROOT (and new ones not ignored), copied where their
content differs, so that what did not change keeps its time and is not rebuilt;
a file of BASE that ROOT no longer has is removed (the build folders aside).
"""

import filecmp
import os
import re
import shutil
import subprocess
import sys

KEYS = {"file", "find", "replace", "build", "check", "expect", "from"}


def table(path):
    rows, row, errors = [], None, []
    for number, line in enumerate(open(path, encoding="utf-8").read().splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        if m := re.fullmatch(r"\[([A-Za-z0-9_.-]+)\]", line):
            row = {"name": m.group(1), "line": number, "expect": []}
            rows.append(row)
            continue
        m = re.fullmatch(r"([a-z]+):(?: (.*))?", line)
        if not m or row is None or m.group(1) not in KEYS:
            errors.append("%s:%d: not a [row] or KEY: VALUE line of a row: %s" % (path, number, line))
            continue
        key, value = m.group(1), m.group(2) or ""
        if key == "expect":
            row["expect"].append(value)
        elif key in row:
            errors.append("%s:%d: %s given twice in row %s" % (path, number, key, row["name"]))
        else:
            row[key] = value
    names = set()
    for row in rows:
        where = "%s:%d: row %s" % (path, row["line"], row["name"])
        if row["name"] in names:
            errors.append("%s: a second row of that name" % where)
        names.add(row["name"])
        for key in ("file", "find", "check"):
            if not row.get(key):
                errors.append("%s has no %s" % (where, key))
        if not row["expect"]:
            errors.append("%s has no expect" % where)
        check = row.get("check", "")
        if check and not (check == "build" or check.startswith("ctest ") or check.startswith("run ")):
            errors.append("%s: check is none of build, ctest REGEX, run COMMAND" % where)
        if "replace" not in row:
            errors.append("%s has no replace (an empty one deletes the text)" % where)
        for key, value in row.items():
            if isinstance(value, str) and ("\x1e" in value or "\x1f" in value):
                errors.append("%s: a separator character in %s" % (where, key))
    if errors:
        sys.exit("\n".join(errors))
    for row in rows:
        print("".join(field + "\x1e" for field in [
            row["name"], row["file"], row["find"], row["replace"], row.get("build", ""), row["check"],
            "\x1f".join(row["expect"])]))


def apply(tree, file, find, replace):
    path = tree + "/" + file
    try:
        text = open(path, encoding="utf-8").read()
    except OSError as error:
        sys.exit("the fault no longer applies: %s cannot be read (%s)" % (file, error.strerror))
    count = text.count(find)
    if count != 1:
        sys.exit("the fault no longer applies: %s holds \"%s\" %s" %
                 (file, find, "nowhere" if count == 0 else "%d times, not once" % count))
    open(path, "w", encoding="utf-8").write(text.replace(find, replace))


def sync(root, base):
    files = subprocess.run(["git", "-C", root, "ls-files", "-co", "--exclude-standard", "-z"],
                           check=True, capture_output=True).stdout.decode().split("\0")
    files = [f for f in files if f and os.path.isfile(os.path.join(root, f))]
    wanted = set(files)
    for f in files:
        source, target = os.path.join(root, f), os.path.join(base, f)
        if os.path.isfile(target) and filecmp.cmp(source, target, shallow=False):
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        # A changed file takes the time of its copy, not its source's: a source saved
        # while an earlier run was building is older than that run's objects, and
        # would not be rebuilt.
        shutil.copy(source, target)
    for top, dirs, names in os.walk(base):
        if top == base:
            dirs[:] = [d for d in dirs if not d.startswith("build")]
        for name in names:
            f = os.path.relpath(os.path.join(top, name), base)
            if f not in wanted:
                os.remove(os.path.join(top, name))


COMMANDS = {"table": (table, 1), "apply": (apply, 4), "sync": (sync, 2)}

if __name__ == "__main__":
    command, count = COMMANDS.get(sys.argv[1] if len(sys.argv) > 1 else "", (None, 0))
    if command is None or len(sys.argv) != count + 2:
        sys.exit(__doc__)
    command(*sys.argv[2:])
