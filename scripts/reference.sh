#!/usr/bin/env bash
# Writes docs/reference.md (or the file given) from what the built plugin
# registers and does, and from docs/reference/descriptions.toml, its diagrams
# under docs/pictures/ (scripts/diagrams.py), and the sample blocks of README.md
# from a run of their scripts (scripts/readme.py). Builds first when needed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
output=${1:-$root/docs/reference.md}
if [ ! -x "$build/host/hostsim" ] || [ ! -f "$build/plugin/WindowPlugin.so" ]; then
  bash "$root/scripts/setup.sh"
fi
BUILD_DIR=$build bash "$root/scripts/build.sh" >/dev/null
python3 "$root/scripts/reference.py" "$build/host/hostsim" "$build/plugin/WindowPlugin.so" \
  "$root/docs/reference/descriptions.toml" "$output"
python3 "$root/scripts/diagrams.py" "$build/host/hostsim" "$build/plugin/WindowPlugin.so" \
  "$root/docs/pictures"
python3 "$root/scripts/readme.py" "$build/host/hostsim" "$build/plugin/WindowPlugin.so" \
  "$root/README.md"
echo "wrote $output, $root/docs/pictures and the samples of $root/README.md"
