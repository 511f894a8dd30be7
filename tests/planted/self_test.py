#!/usr/bin/env python3
"""The planted-faults stage's self-test: scripts/planted-faults.sh, with the rows of
tests/planted/rows.txt as its table, run on the small tree of tests/planted/fixture/.
Each case runs the stage on some rows; the stage must exit as the case says and
say the case's words: a row whose check catches its fault passes, and a row whose
check passes with its fault in place, whose check's output lacks any of its words
(the first or the last), or whose fault no longer applies fails the stage, naming
the row.

    self_test.py WORK    (WORK: a folder of its own, written anew)
"""

import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# The stage's own files, copied into the fixture's tree from this tree.
STAGE = ["scripts/planted-faults.sh", "scripts/planted_faults.py", "scripts/jobs.sh"]

# rows | the stage passes | what it must say
CASES = [
    (["caught"], True, ["caught: caught, by ctest ^fixture\\.check$",
                        "each of the 1 planted faults made its check fail with its words"]),
    (["caught-by-run"], True, ["caught: caught-by-run, by run sh check.sh"]),
    (["uncaught"], False, ["row uncaught: its check passes with the fault: run sh check.sh",
                           "1 of 1 rows failed"]),
    (["first-word-missing"], False,
     ['row first-word-missing: its check fails, but without "a line never printed"']),
    (["last-word-missing"], False,
     ['row last-word-missing: its check fails, but without "a line never printed"']),
    (["no-longer-applies"], False,
     ['row no-longer-applies: the fault no longer applies: value.txt holds "a text not there" nowhere']),
    (["caught", "uncaught", "last-word-missing"], False,
     ["caught: caught, by", "row uncaught: its check passes", "row last-word-missing: its check fails",
      "2 of 3 rows failed"]),
]


def make_tree(tree):
    shutil.copytree(os.path.join(HERE, "fixture"), tree)
    for path in STAGE:
        os.makedirs(os.path.dirname(os.path.join(tree, path)), exist_ok=True)
        shutil.copy2(os.path.join(ROOT, path), os.path.join(tree, path))
    os.makedirs(os.path.join(tree, "tests"))
    shutil.copy2(os.path.join(HERE, "rows.txt"), os.path.join(tree, "tests", "planted-faults.txt"))
    # The stage copies what git lists of the tree.
    subprocess.run(["git", "init", "-q", tree], check=True)


def main(work):
    shutil.rmtree(work, ignore_errors=True)
    tree = os.path.join(work, "tree")
    make_tree(tree)
    env = {k: v for k, v in os.environ.items() if not k.startswith("PLANTED_")}
    env.update(JOBS="1", PLANTED_WORKERS="2", PLANTED_JOBS="1", PLANTED_DIR=os.path.join(work, "planted"))
    env.pop("CMAKE_BUILD_PARALLEL_LEVEL", None)
    failures = 0
    for rows, passes, words in CASES:
        run = subprocess.run(["bash", os.path.join(tree, "scripts", "planted-faults.sh")] + rows,
                             env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        said = " ".join(run.stdout.split())
        name = " ".join(rows)
        why = []
        if (run.returncode == 0) != passes:
            why.append("the stage %s (exit %d)" % ("fails" if passes else "passes", run.returncode))
        why += ['it does not say "%s"' % w for w in words if w not in said]
        if why:
            failures += 1
            print("planted stage self-test: rows %s: %s; the stage said:\n%s" % (name, "; ".join(why), run.stdout))
        else:
            print("planted stage self-test: rows %s: %s (exit %d), saying what it must" %
                  (name, "passes" if passes else "fails", run.returncode))
    if failures:
        sys.exit("planted stage self-test: %d of %d cases failed" % (failures, len(CASES)))
    print("planted stage self-test: each of the %d cases ran as it must" % len(CASES))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
