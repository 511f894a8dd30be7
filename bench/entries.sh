#!/usr/bin/env bash
# Instructions inside the plugin's own shared object (callgrind's per-object
# figure) for each registered entry on the class-extension route, per call, and
# for one cold start-up on each route; with the selectors each sends.
#
#   bench/entries.sh [BENCH_ENTRIES] [CALLS]
#
# Prints one line per part: NAME<TAB>IR<TAB>SELECTORS; start-up first, as
# "startup_ROUTE<TAB>IR<TAB>SENDS".
set -euo pipefail

bench=${1:-build/bench/bench_entries}
calls=${2:-200}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The self cost of every function in the object whose file name ends in
# WindowPlugin.so, from one callgrind dump (names written out in full). A cost
# line right after a calls= line is the callee's inclusive cost, not the caller's
# own, and is left out.
plugin_ir() {
  awk '
    /^ob=/ { current = substr($0, 4); next }
    /^calls=/ { skip = 1; next }
    /^[0-9+*-]/ {
      if (skip) { skip = 0; next }
      if (current ~ /WindowPlugin\.so$/) sum += $2
      next
    }
    END { print sum + 0 }' "$1"
}

cg() { valgrind --tool=callgrind --instr-atstart=no --compress-strings=no "$@" 2>>"$out/valgrind.log"; }

for route in class_extension module; do
  sends=$(cg --callgrind-out-file="$out/startup_$route.out" "$bench" --startup "$route" | cut -f2)
  printf 'startup_%s\t%s\t%s\n' "$route" "$(plugin_ir "$out/startup_$route.out.1")" "$sends"
done

"$bench" --list >"$out/parts.txt"
cg --callgrind-out-file="$out/entries.out" "$bench" --callgrind "$calls" >/dev/null
n=0
while IFS=$'\t' read -r name selectors; do
  n=$((n + 1))
  dump="$out/entries.out.$n"
  [ -e "$dump" ] || { echo "entries.sh: no dump for $name" >&2; exit 1; }
  grep -q "^desc: Trigger: Client Request: $name\$" "$dump" ||
    { echo "entries.sh: dump $n is not $name" >&2; exit 1; }
  printf '%s\t%s\t%s\n' "$name" "$(awk -v i="$(plugin_ir "$dump")" -v n="$calls" \
    'BEGIN { printf "%.1f", i / n }')" "$selectors"
done <"$out/parts.txt"
