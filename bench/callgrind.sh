#!/usr/bin/env bash
# Instruction counts (callgrind Ir) per call of every path of bench_calls, and each
# as a ratio to the bare stand-in message.
#   bench/callgrind.sh [path/to/bench_calls] [calls]
set -euo pipefail

bench=${1:-build/bench/bench_calls}
calls=${2:-2000}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

count() {  # path -> instructions of the measured loop
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/$1.out" \
    "$bench" --callgrind "$1" "$calls" >/dev/null 2>"$out/$1.log"
  awk '/^totals:/ { print $2; exit }' "$out/$1.out"
}

bare=$(count bare_message)
printf '%-28s %12s %10s\n' "path ($calls calls each)" "Ir per call" "x bare"
for path in $("$bench" --list); do
  ir=$(count "$path")
  awk -v p="$path" -v i="$ir" -v b="$bare" -v n="$calls" \
    'BEGIN { printf "%-28s %12.1f %10.1f\n", p, i / n, i / b }'
done
