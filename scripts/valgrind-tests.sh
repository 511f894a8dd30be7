#!/usr/bin/env bash
# Runs the host-level test programs of a build (default build/) once under valgrind
# memcheck: any invalid access, use of uninitialised bytes or definitely lost block
# fails the run. hostsim processes that a test starts are checked as well.
#
#   scripts/valgrind-tests.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
programs=(test_host_inspect test_hostsim_run test_window_features test_folder_items
          test_fault_matrix test_regressions)

valgrind_args=(--tool=memcheck --error-exitcode=1 --errors-for-leak-kinds=definite
               --leak-check=full --track-origins=yes --num-callers=30 -q
               --trace-children=yes "--trace-children-skip=*/sh,*/bash,*/env,*/cp,*/cmp,*/diff")

ran=0
failed=()
for name in "${programs[@]}"; do
  binary="$build/tests/$name"
  [ -x "$binary" ] || continue
  ran=$((ran + 1))
  start=$SECONDS
  log=$(mktemp)
  if valgrind "${valgrind_args[@]}" "$binary" --gtest_brief=1 >"$log" 2>&1; then
    printf 'valgrind %-24s ok   %4ds  %s\n' "$name" $((SECONDS - start)) \
      "$(grep -E '^\[  PASSED  \]' "$log" | tail -1)"
  else
    printf 'valgrind %-24s FAIL %4ds\n' "$name" $((SECONDS - start))
    cat "$log"
    failed+=("$name")
  fi
  rm -f "$log"
done

if [ "$ran" -eq 0 ]; then
  echo "valgrind: none of the host-level test programs is built in $build" >&2
  exit 1
fi
if [ ${#failed[@]} -ne 0 ]; then
  echo "valgrind: errors in ${failed[*]}" >&2
  exit 1
fi
