#!/usr/bin/env bash
# Configures and builds the project for i386 into build/ (or $BUILD_DIR).
#
#   scripts/build.sh [--verbose] [--] [CMAKE-ARGUMENT...]
#
# Quiet by default: a line as it starts, the build's progress (the percentage
# the build tool reports, scripts/build-progress.sh) and a line at its end, with
# cmake's and the compiler's output in build.log of the build folder; on failure
# the error lines and the log's last lines. --verbose shows the build as it goes.
# Everything after the options (or after --) goes to cmake's configure step. JOBS=N (or CMAKE_BUILD_PARALLEL_LEVEL)
# sets the number of parallel jobs; the default is one per core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
. "$root/scripts/jobs.sh"

verbose=0
while [ $# -gt 0 ]; do
  case $1 in
    --verbose) verbose=1; shift ;;
    --) shift; break ;;
    *) break ;;
  esac
done

if [ "$verbose" -eq 1 ]; then
  cmake -S "$root" -B "$build" -DWARNINGS_AS_ERRORS=ON "$@" >/dev/null
  cmake --build "$build" -j"$jobs"
  exit 0
fi

mkdir -p "$build"
log=$build/build.log
start=$SECONDS
if [ -f "$build/CMakeCache.txt" ]; then
  echo "build: building with $jobs jobs (seconds when little changed), log $log"
else
  echo "build: a fresh build with $jobs jobs, log $log"
fi
if ! { cmake -S "$root" -B "$build" -DWARNINGS_AS_ERRORS=ON "$@" &&
  cmake --build "$build" -j"$jobs"; } 2>&1 | bash "$root/scripts/build-progress.sh" "$log"; then
  echo "build: failed after $((SECONDS - start)) s; the errors and the last lines of $log:" >&2
  grep -E -A2 'error:|CMake Error|undefined reference|ld returned' "$log" | grep -v '^g\?make' | head -n 40 >&2 || true
  echo "..." >&2
  tail -n 15 "$log" >&2
  exit 1
fi
echo "build: ok in $((SECONDS - start)) s, log $log"
