#!/usr/bin/env bash
# Line and branch coverage of the shipped code (plugin/, bridge/, window/) under
# the CTest tests, as a lens for finding what no test pins. Sets no threshold and
# fails nothing but a build or a report that cannot be made.
#
#   scripts/coverage.sh
#
# Builds with gcov's counts (-DENABLE_COVERAGE=ON) in build-coverage/ (or
# $COVERAGE_BUILD_DIR), runs every CTest test there but the Mach-O ones (they
# compile with clang for the Mac and run no code here), and writes with gcovr:
#   coverage.txt        each file's lines and branches, and the totals
#   html/index.html     the same, with every file's lines marked
# The forked children of the start-up tests write their counts before they _exit
# (tests/child_exit.h). Branches the compiler adds for exceptions and branches it
# cannot reach are left out of the branch figures. gcovr comes from Debian,
# through scripts/setup.sh --coverage.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${COVERAGE_BUILD_DIR:-$root/build-coverage}
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 8 ] || jobs=8

BUILD_DIR=$build bash "$root/scripts/setup.sh" --coverage
BUILD_DIR=$build bash "$root/scripts/build.sh" -DENABLE_COVERAGE=ON -DBUILD_BENCHMARKS=OFF

# Counts of this run only.
find "$build" -name '*.gcda' -delete
status=0
ctest --test-dir "$build" -j"$jobs" -E '^(macho|cocoa)\.' >"$build/ctest.log" 2>&1 || status=$?
grep -E 'tests passed|tests failed' "$build/ctest.log" | sed 's/^/coverage: ctest: /'
[ "$status" -eq 0 ] || echo "coverage: some tests failed (log $build/ctest.log); the figures are of this run all the same" >&2

mkdir -p "$build/html"
gcovr --root "$root" --object-directory "$build" \
  --filter "$root/plugin/" --filter "$root/bridge/" --filter "$root/window/" \
  --exclude-throw-branches --exclude-unreachable-branches -j "$jobs" \
  --json "$build/coverage.json" --txt "$build/coverage-lines.txt" \
  --html-details "$build/html/index.html" --html-title "Window plugin: plugin/, bridge/, window/" \
  --print-summary "$build" >"$build/summary.txt"
gcovr --root "$root" --add-tracefile "$build/coverage.json" --branches \
  --txt "$build/coverage-branches.txt"
cat "$build/coverage-lines.txt" "$build/coverage-branches.txt" >"$build/coverage.txt"
sed 's/^/coverage: /' "$build/summary.txt"
echo "coverage: per file in $build/coverage.txt, with the lines marked in $build/html/index.html"
