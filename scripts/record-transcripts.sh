#!/usr/bin/env bash
# Writes the expected transcripts of the host scripts from a run of the built
# plugin on the stand-in: tests/scripts/NAME.expected for each
# tests/scripts/NAME.hs and the tour's tests/scripts/tour.transcript.expected,
# each as tests/scripts/scripts.cmake makes it (class-extension route, host
# 2012.5; CTest then holds every other route to the same transcript). Builds
# first. Review the difference (git diff tests/scripts) before committing it.
#
#   scripts/record-transcripts.sh [NAME...]   (default: every script and the tour)
#
# GNUstep's transcripts are recorded by bash scripts/gnustep-ci.sh --record.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
BUILD_DIR=$build bash "$root/scripts/build.sh" >/dev/null
cd "$root"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for script in tests/scripts/*.hs; do names+=("$(basename "$script" .hs)"); done
  names+=(tour)
fi
for name in "${names[@]}"; do
  if [ "$name" = tour ]; then
    script=examples/tour.hs expected=tests/scripts/tour.transcript.expected options=--transcript
  else
    script=tests/scripts/$name.hs expected=tests/scripts/$name.expected options=
    [ -f "$script" ] || { echo "record-transcripts: no $script" >&2; exit 2; }
  fi
  cmake -DHOSTSIM="$build/host/hostsim" -DPLUGIN="$build/plugin/WindowPlugin.so" \
    -DHOST_VERSION=2012.5 -DSCRIPT="$root/$script" -DEXPECTED="$root/$expected" \
    -DRUN_OPTIONS="$options" -DRECORD=1 -P tests/scripts/scripts.cmake
done
echo "record-transcripts: ${#names[@]} transcripts current; review git diff tests/scripts"
