#!/usr/bin/env bash
# Runs the host-level test programs of a build (default build/) once under valgrind
# memcheck, in parallel: any invalid access, use of uninitialised bytes or
# definitely lost block fails the run. hostsim processes that a test starts are
# checked as well.
#
#   scripts/valgrind-tests.sh [build-dir [program...]]   (default: all of them)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
programs=(test_host_inspect test_hostsim_run test_window_features test_folder_items
          test_fault_matrix test_regressions)
[ $# -gt 1 ] && programs=("${@:2}")

valgrind_args=(--tool=memcheck --error-exitcode=1 --errors-for-leak-kinds=definite
               --leak-check=full --num-callers=30 -q
               --suppressions="$root/scripts/valgrind.supp"
               --trace-children=yes)

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
names=()
pids=()
for name in "${programs[@]}"; do
  binary="$build/tests/$name"
  [ -x "$binary" ] || continue
  names+=("$name")
  ( start=$SECONDS
    rc=0
    valgrind "${valgrind_args[@]}" "$binary" --gtest_brief=1 >"$logs/$name.log" 2>&1 || rc=$?
    echo "$rc $((SECONDS - start))" >"$logs/$name.rc" ) &
  pids+=($!)
done

if [ ${#names[@]} -eq 0 ]; then
  echo "valgrind: none of the host-level test programs is built in $build" >&2
  exit 1
fi
for pid in "${pids[@]}"; do wait "$pid"; done

failed=()
for name in "${names[@]}"; do
  read -r rc seconds <"$logs/$name.rc"
  if [ "$rc" -eq 0 ]; then
    printf 'valgrind %-22s ok   %4ds  %s\n' "$name" "$seconds" \
      "$(grep -E '^\[  PASSED  \]' "$logs/$name.log" | tail -1)"
  else
    printf 'valgrind %-22s FAIL %4ds (exit %s)\n' "$name" "$seconds" "$rc"
    cat "$logs/$name.log"
    failed+=("$name")
  fi
done
# Start-up with nothing suppressed: on every route where the host registers all it
# is handed (every host version but NaN, all entry points present), nothing that
# start-up allocates may be lost.
for version in 2012.5 2013.0 2013.03 2013.04 3000 none; do
  if valgrind --tool=memcheck --error-exitcode=1 --errors-for-leak-kinds=definite \
       --leak-check=full -q "$build/host/hostsim" inspect --host-version "$version" \
       "$build/plugin/WindowPlugin.so" >"$logs/startup.log" 2>&1; then
    printf 'valgrind %-22s ok   start-up of a %s host, no suppressions\n' hostsim "$version"
  else
    printf 'valgrind %-22s FAIL start-up of a %s host\n' hostsim "$version"
    cat "$logs/startup.log"
    failed+=("start-up $version")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "valgrind: errors in ${failed[*]}" >&2
  exit 1
fi
