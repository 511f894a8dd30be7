#!/usr/bin/env bash
# Configures and builds the project for i386 into build/ (or $BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$build" -DWARNINGS_AS_ERRORS=ON "$@" >/dev/null
cmake --build "$build" -j"$jobs"
