#!/usr/bin/env python3
"""Writes the README's sample blocks from a run of the built plugin, or checks them.

    readme.py HOSTSIM PLUGIN README            write the blocks anew
    readme.py --check HOSTSIM PLUGIN README    fail, naming README, when one differs

A sample block is the fenced block right after a marker line:

    <!-- sample: SCRIPT -->                the script's lines, without the comment
                                           lines and blank lines it starts with
    <!-- sample: SCRIPT at STATEMENT -->   what the statement STATEMENT of the
                                           script prints (its one statement that
                                           reads so, comment aside)

SCRIPT is a path from the top of the tree. The script runs as the README runs
it, `hostsim run PLUGIN SCRIPT` with the default host version, with its
statements echoed (--transcript) so that each statement's output is known. A
script that fails is refused.
"""

import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MARKER = re.compile(r"<!-- sample: (\S+)(?: at (.+?))? -->")


class Failure(Exception):
    pass


def statements(path):
    """The script's statement lines: every line but blank and comment-only ones."""
    with open(path) as f:
        return [line for line in f.read().splitlines() if line.strip() and not line.lstrip().startswith("#")]


def shown(path):
    """The script as the README shows it: without its heading comment."""
    with open(path) as f:
        lines = f.read().splitlines()
    while lines and (not lines[0].strip() or lines[0].lstrip().startswith("#")):
        lines.pop(0)
    return lines


def outputs(hostsim, plugin, path):
    """[(statement, [its output lines])] of a run of the script."""
    done = subprocess.run([hostsim, "run", "--transcript", plugin, path], capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure("hostsim run %s failed (%d):\n%s%s" % (path, done.returncode, done.stdout, done.stderr))
    runs = []
    for line in done.stdout.splitlines():
        if line.startswith("> "):
            runs.append((line[2:], []))
        elif runs and line and not line.startswith("#"):
            runs[-1][1].append(line)
    if [s for s, _ in runs] != statements(path):
        raise Failure("hostsim echoed other statements than %s holds:\n%s" % (path, done.stdout))
    return runs


def printed_by(runs, path, statement):
    found = [out for s, out in runs if s.split("#")[0].strip() == statement]
    if len(found) != 1:
        raise Failure("%s holds %d statements %r; the README's marker needs one" % (path, len(found), statement))
    return found[0]


def written(hostsim, plugin, text):
    """The README with every sample block written anew."""
    lines = text.splitlines()
    runs = {}
    out, index, marked = [], 0, 0
    while index < len(lines):
        line = lines[index]
        out.append(line)
        index += 1
        m = MARKER.fullmatch(line.strip())
        if not m:
            continue
        marked += 1
        script, statement = m.group(1), m.group(2)
        path = os.path.join(ROOT, script)
        if index >= len(lines) or lines[index] != "```":
            raise Failure("the marker %r is not followed by a fenced block (```)" % line)
        end = lines.index("```", index + 1)
        if statement is None:
            block = shown(path)
        else:
            if script not in runs:
                runs[script] = outputs(hostsim, plugin, path)
            block = printed_by(runs[script], script, statement)
        out += ["```"] + block + ["```"]
        index = end + 1
    if not marked:
        raise Failure("no sample marker (<!-- sample: SCRIPT -->) in the README")
    return "\n".join(out) + "\n"


def main(argv):
    check = len(argv) > 1 and argv[1] == "--check"
    args = argv[2:] if check else argv[1:]
    if len(args) != 3:
        sys.stderr.write(__doc__)
        return 2
    hostsim, plugin, readme = args
    try:
        with open(readme) as f:
            current = f.read()
        text = written(hostsim, plugin, current)
    except (Failure, OSError, ValueError) as error:
        sys.stderr.write("readme: %s: %s\n" % (readme, error))
        return 1
    if not check:
        if text != current:
            with open(readme, "w") as f:
                f.write(text)
        return 0
    if text != current:
        diff = subprocess.run(["diff", "-u", readme, "-"], input=text, capture_output=True, text=True).stdout
        sys.stderr.write("%s" % diff)
        sys.stderr.write("readme: %s: its sample blocks differ from what scripts/readme.py writes now "
                         "from a run of the built plugin; run bash scripts/reference.sh and commit "
                         "the result\n" % readme)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
