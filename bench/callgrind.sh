#!/usr/bin/env bash
# Instruction counts (callgrind Ir) per call of benchmark paths, each as a ratio
# to a baseline path. A benchmark program runs one path N times inside callgrind's
# instrumentation window with `--callgrind PATH N`; a program that prints
# "calls K" ran it K times instead (a path that runs once in a process).
#
#   bench/callgrind.sh [BENCH] [CALLS] [BASELINE] [PATH...]
#   bench/callgrind.sh build/bench/bench_calls 2000               # every path vs the bare message
#   bench/callgrind.sh build/bench/bench_guard 20000 bare guarded # the guard vs the same work bare
set -euo pipefail

bench=${1:-build/bench/bench_calls}
calls=${2:-2000}
baseline=${3:-bare_message}
shift $(($# < 3 ? $# : 3))
paths=("$@")
[ ${#paths[@]} -gt 0 ] || read -r -a paths <<<"$("$bench" --list | tr '\n' ' ')"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

count() {  # path -> instructions per run of the measured loop
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/$1.out" \
    "$bench" --callgrind "$1" "$calls" >"$out/$1.stdout" 2>"$out/$1.log"
  local ran ir
  ran=$(awk '$1 == "calls" { print $2; exit }' "$out/$1.stdout")
  ir=$(awk '/^totals:/ { print $2; exit }' "$out/$1.out")
  awk -v i="$ir" -v n="${ran:-$calls}" 'BEGIN { printf "%.1f\n", i / n }'
}

base=$(count "$baseline")
printf '%-28s %12s %12s\n' "path ($calls calls each)" "Ir per call" "x $baseline"
for path in "${paths[@]}"; do
  ir=$(count "$path")
  awk -v p="$path" -v i="$ir" -v b="$base" \
    'BEGIN { printf "%-28s %12.1f %12.3f\n", p, i, i / b }'
done
