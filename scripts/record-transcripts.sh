#!/usr/bin/env bash
# Writes the expected transcripts of the host scripts from a run of the built
# plugin on the stand-in: tests/scripts/NAME.expected for each
# tests/scripts/NAME.hs and the tour's tests/scripts/tour.transcript.expected,
# each as tests/scripts/scripts.cmake makes it (class-extension route, host
# 2012.5; CTest then holds every other route to the same transcript). Builds
# first. Review the difference (git diff tests/scripts) before committing it.
#
#   scripts/record-transcripts.sh [NAME...]   (default: every script and the tour)
#   scripts/record-transcripts.sh --check     only that every expected file of
#                                             tests/scripts is one it writes (no
#                                             build; CTest's script.expected_files):
#                                             one left by a script renamed or
#                                             removed holds what no test reads
#
# GNUstep's transcripts are recorded by bash scripts/gnustep-ci.sh --record.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
check=0
if [ "${1:-}" = --check ] && [ $# -eq 1 ]; then
  check=1
  shift
fi
cd "$root"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for script in tests/scripts/*.hs; do names+=("$(basename "$script" .hs)"); done
  names+=(tour)
fi
# The script of NAME, its expected file and the options of its run.
transcript_of() { # name
  if [ "$1" = tour ]; then
    script=examples/tour.hs expected=tests/scripts/tour.transcript.expected options=--transcript
  else
    script=tests/scripts/$1.hs expected=tests/scripts/$1.expected options=
    [ -f "$script" ] || { echo "record-transcripts: no $script" >&2; exit 2; }
  fi
}
if [ "$check" -eq 1 ]; then
  written=$(for name in "${names[@]}"; do
    transcript_of "$name"
    echo "$expected"
  done)
  unwritten=()
  for file in tests/scripts/*.expected; do
    grep -qxF -- "$file" <<<"$written" || unwritten+=("$file")
  done
  if [ ${#unwritten[@]} -gt 0 ]; then
    echo "record-transcripts: expected files that scripts/record-transcripts.sh does not" \
      "write, which no test reads (remove each, or restore its script):" >&2
    printf '  %s\n' "${unwritten[@]}" >&2
    exit 1
  fi
  echo "record-transcripts: each expected file of tests/scripts is one it writes"
  exit 0
fi
BUILD_DIR=$build bash "$root/scripts/build.sh" >/dev/null
for name in "${names[@]}"; do
  transcript_of "$name"
  cmake -DHOSTSIM="$build/host/hostsim" -DPLUGIN="$build/plugin/WindowPlugin.so" \
    -DHOST_VERSION=2012.5 -DSCRIPT="$root/$script" -DEXPECTED="$root/$expected" \
    -DRUN_OPTIONS="$options" -DRECORD=1 -P tests/scripts/scripts.cmake
done
echo "record-transcripts: ${#names[@]} transcripts current; review git diff tests/scripts"
