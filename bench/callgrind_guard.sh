#!/usr/bin/env bash
# Instruction counts of a guarded window getter against the bare message plus the
# host's property read, under callgrind.
#   bench/callgrind_guard.sh [path/to/bench_guard] [calls]
set -euo pipefail

bench=${1:-build/bench/bench_guard}
calls=${2:-20000}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

count() {  # path -> instructions of the measured loop
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/$1.out" \
    "$bench" --callgrind "$1" "$calls" >/dev/null 2>"$out/$1.log"
  awk '/^totals:/ { print $2; exit }' "$out/$1.out"
}

guarded=$(count guarded)
bare=$(count bare)
awk -v g="$guarded" -v b="$bare" -v n="$calls" 'BEGIN {
  printf "calls                          %d\n", n
  printf "guarded getter (Ir per call)   %.1f\n", g / n
  printf "bare + property read (Ir/call) %.1f\n", b / n
  printf "guard, CocoaInit, lookup extra %.1f\n", (g - b) / n
  printf "ratio                          %.3f (goal <= 1.3)\n", g / b
}'
