#!/usr/bin/env bash
# How many of the registered functions the script target's generated inputs (those
# that are no seed) reach. Two ways of counting:
#
#   fuzz/script-reach.sh --during SECONDS
#       runs the target for SECONDS from its seeds and dictionary into an empty
#       corpus, and counts the registered functions that any input it executed,
#       other than a seed, called (the target records them with
#       FUZZ_SCRIPT_REACH): every generated input counts, not only those the run
#       kept for new coverage.
#   fuzz/script-reach.sh [CORPUS]     # default: the long run's, fuzz/out/long/fuzz_script
#       runs every input of CORPUS whose content equals no seed (fuzz/corpus/
#       fuzz_script/ and the files fuzz/fuzz_script.seeds names) once with
#       -print_coverage=1; a registered function is reached when its code was
#       covered. A kept input is one that added coverage, so a function that a
#       seed already covers shows only when a mutant calling it added more.
# Prints the count and the functions not reached, with their declarations.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD_DIR:-$root/build-fuzz}
work=$(mktemp -d /tmp/script-reach-XXXXXX)
trap 'rm -rf "$work"' EXIT

bash "$root/fuzz/build.sh" fuzz_script >/dev/null
. "$root/fuzz/target-args.sh"
target_args fuzz_script

# report WHAT KEY FILE: the registered functions ($work/functions.txt: symbol, tab,
# declaration) whose KEY (symbol or declaration) is a line of FILE, counted, and
# the others listed.
report() {
  local what=$1 key=$2 file=$3 symbol declaration reached=0 missing=()
  while IFS=$'\t' read -r symbol declaration; do
    if grep -qxF "${!key}" "$file"; then
      reached=$((reached + 1))
    else
      missing+=("$declaration ($symbol)")
    fi
  done <"$work/functions.txt"
  echo "registered functions $what: $reached of $(wc -l <"$work/functions.txt")"
  for each in "${missing[@]}"; do echo "  not reached: $each"; done
}

if [ "${1:-}" = "--during" ]; then
  seconds=${2:?--during takes a number of seconds}
  mkdir "$work/corpus"
  seeds=$(IFS=:; echo "${target_seeds[*]}")
  FUZZ_SCRIPT_FUNCTIONS="$work/functions.txt" FUZZ_SCRIPT_REACH="$work/reached.txt" \
    FUZZ_SCRIPT_SEEDS="$seeds" "$out/fuzz_script" -max_total_time="$seconds" -timeout=10 \
    -print_final_stats=1 "${target_options[@]}" "$work/corpus" "${target_seeds[@]}" \
    >"$work/run.log" 2>&1
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/run.log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/run.log" | tail -1)
  echo "$seconds s from the seeds: $runs inputs run, $rate execs/s"
  report "called by generated inputs" declaration "$work/reached.txt"
  exit 0
fi

corpus=${1:-$root/fuzz/out/long/fuzz_script}

# The seeds' contents, by SHA-1.
for dir in "${target_seeds[@]}"; do
  find "$dir" -type f -exec sha1sum {} + | cut -d' ' -f1
done | sort -u >"$work/seeds.sha1"

# A snapshot: a running fuzzer replaces files as it goes.
mkdir "$work/snapshot" "$work/generated"
find "$corpus" -type f -exec cp -t "$work/snapshot" {} + 2>/dev/null || true
total=0
for file in "$work/snapshot"/*; do
  [ -f "$file" ] || continue
  total=$((total + 1))
  sum=$(sha1sum "$file" | cut -d' ' -f1)
  grep -qx "$sum" "$work/seeds.sha1" || cp "$file" "$work/generated/$sum"
done
generated=$(find "$work/generated" -type f | wc -l)

FUZZ_SCRIPT_FUNCTIONS="$work/functions.txt" "$out/fuzz_script" -runs=0 -print_coverage=1 \
  "$work/generated" >"$work/coverage.txt" 2>&1
sed -n 's/^COVERED_FUNC: hits: [1-9][0-9]* edges: [0-9]*\/[0-9]* \(.*\) [^ ]*$/\1/p' "$work/coverage.txt" |
  sort -u >"$work/covered.txt"

echo "corpus $corpus: $total inputs, $generated of them not seeds"
report "reached by those" symbol "$work/covered.txt"
