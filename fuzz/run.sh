#!/usr/bin/env bash
# Builds the fuzz targets and runs each for a bounded time, starting from its seed
# corpus in fuzz/corpus/<target>/ with its dictionary, flags and extra seeds
# (fuzz/target-args.sh). New inputs go to fuzz/out/corpus/<target>/ (kept
# between runs, not committed); crashes to fuzz/out/artifacts/. Fails when any
# target finds a crash, a leak, a sanitizer report or a timeout.
#
#   fuzz/run.sh [seconds-per-target] [target...]     # default 20 s, all targets
#   fuzz/run.sh 600                                  # a longer local run
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
shift || true
out=${FUZZ_BUILD_DIR:-$root/build-fuzz}

bash "$root/fuzz/build.sh" "$@" >/dev/null
. "$root/fuzz/target-args.sh"

target_list "$@"

mkdir -p "$root/fuzz/out/artifacts"
failed=()
for name in "${targets[@]}"; do
  work="$root/fuzz/out/corpus/$name"
  mkdir -p "$work"
  log="$root/fuzz/out/$name.log"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$root/fuzz/out/artifacts/$name-")
  target_args "$name"
  options+=("${target_options[@]}")
  rc=0
  ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$out/$name" "${options[@]}" "$work" "${target_seeds[@]}" >"$log" 2>&1 || rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  units=$(find "$work" -type f | wc -l)
  if [ "$rc" -eq 0 ]; then
    printf 'fuzz %-30s %9s runs in %ss, %7s execs/s, corpus %s, no findings\n' \
      "$name" "${runs:-?}" "$seconds" "${rate:-?}" "$units"
  else
    printf 'fuzz %-30s FINDING (exit %d), log %s\n' "$name" "$rc" "$log"
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -20 || true
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: findings in ${failed[*]}" >&2
  exit 1
fi
