#!/usr/bin/env bash
# The long fuzz runs: every target (or the named ones) side by side, one process
# each (so four targets take four cores), each until 10 million executions or one
# hour, whichever comes first. Each starts from its seeds in fuzz/corpus/<target>/
# and an empty working corpus in fuzz/out/long/<target>/; logs, crashes and a
# summary line per target go to fuzz/out/long/. The summary is what BENCHMARKS.md
# records.
#
#   fuzz/long-run.sh [target...]
#   FUZZ_RUNS=1000000 FUZZ_SECONDS=600 fuzz/long-run.sh    # a shorter round
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD_DIR:-$root/build-fuzz}
runs=${FUZZ_RUNS:-10000000}
seconds=${FUZZ_SECONDS:-3600}
long="$root/fuzz/out/long"

bash "$root/fuzz/build.sh" "$@" >/dev/null
. "$root/fuzz/target-args.sh"

target_list "$@"

mkdir -p "$long/artifacts"
echo "# $(date -u +%FT%TZ) runs=$runs seconds=$seconds ${targets[*]}" >>"$long/summary.txt"
pids=()
for name in "${targets[@]}"; do
  work="$long/$name"
  rm -rf "$work"
  mkdir -p "$work"
  options=(-runs="$runs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
           -print_final_stats=1 -artifact_prefix="$long/artifacts/$name-")
  target_args "$name"
  options+=("${target_options[@]}")
  ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$out/$name" "${options[@]}" "$work" "${target_seeds[@]}" >"$long/$name.log" 2>&1 &
  pids+=($!)
done

failed=()
for i in "${!targets[@]}"; do
  name=${targets[$i]}
  rc=0
  wait "${pids[$i]}" || rc=$?
  log="$long/$name.log"
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  units=$(find "$long/$name" -type f | wc -l)
  if [ "$rc" -eq 0 ]; then result="no findings"; else result="FINDING (exit $rc), see $log"; failed+=("$name"); fi
  printf 'fuzz %-26s %10s runs, %6s execs/s, cov %s, ft %s, corpus %s, %s\n' \
    "$name" "${executed:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" "$units" "$result" | tee -a "$long/summary.txt"
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: findings in ${failed[*]}" >&2
  exit 1
fi
