#!/usr/bin/env bash
# Runs a saved input of fuzz_script as a host script through `hostsim run`, in the
# state the target runs every input in: the prologue (fuzz/fuzz_script.prologue)
# first, then the input, in a folder that holds notes.txt as the target's does.
# hostsim and the plugin come from the sanitizer build (build-asan/, made as
# scripts/test.sh makes it) when it is there, else from build/; $HOSTSIM_BUILD
# names another. The exit status is hostsim's.
#
#   fuzz/reproduce-script.sh fuzz/out/artifacts/fuzz_script-crash-...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HOSTSIM_BUILD:-}
if [ -z "$build" ]; then
  build=$root/build
  [ -x "$root/build-asan/host/hostsim" ] && build=$root/build-asan
fi
[ $# -eq 1 ] || { echo "usage: fuzz/reproduce-script.sh INPUT" >&2; exit 2; }
input=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")

dir=$(mktemp -d /tmp/reproduce-script-XXXXXX)
trap 'rm -rf "$dir"' EXIT
echo notes >"$dir/notes.txt"
cat "$root/fuzz/fuzz_script.prologue" "$input" >"$dir/script.hs"
lines=$(wc -l <"$root/fuzz/fuzz_script.prologue")
echo "reproducing with: hostsim run $dir/script.hs (the prologue, then $(basename "$input") from line $((lines + 1)))" >&2
rc=0
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  "$build/host/hostsim" run "$build/plugin/WindowPlugin.so" "$dir/script.hs" || rc=$?
exit "$rc"
