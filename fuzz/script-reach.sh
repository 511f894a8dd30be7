#!/usr/bin/env bash
# How many of the registered functions the inputs of a script-target corpus reach,
# counting only inputs that are not seeds: every file whose content equals no seed
# (fuzz/corpus/fuzz_script/ and the files fuzz/fuzz_script.seeds names). Each such
# input runs once through fuzz_script with -print_coverage=1; a registered function
# is reached when its code was covered. Prints the count and the functions not
# reached, with their declarations.
#
#   fuzz/script-reach.sh [CORPUS]     # default: the long run's, fuzz/out/long/fuzz_script
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD_DIR:-$root/build-fuzz}
corpus=${1:-$root/fuzz/out/long/fuzz_script}
work=$(mktemp -d /tmp/script-reach-XXXXXX)
trap 'rm -rf "$work"' EXIT

bash "$root/fuzz/build.sh" fuzz_script >/dev/null
. "$root/fuzz/target-args.sh"
target_args fuzz_script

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

reached=0
missing=()
while IFS=$'\t' read -r symbol declaration; do
  if grep -qxF "$symbol" "$work/covered.txt"; then
    reached=$((reached + 1))
  else
    missing+=("$declaration ($symbol)")
  fi
done <"$work/functions.txt"
registered=$(wc -l <"$work/functions.txt")

echo "corpus $corpus: $total inputs, $generated of them not seeds"
echo "registered functions reached by those: $reached of $registered"
for each in "${missing[@]}"; do echo "  not reached: $each"; done
