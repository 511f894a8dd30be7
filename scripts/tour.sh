#!/usr/bin/env bash
# The main job: set up, build, load the plugin into the host simulator as a host
# would, show what it registers, and run the example tour.
#
#   scripts/tour.sh [--verbose]     (--verbose: set-up's and build's whole output)
#
# JOBS=N (or CMAKE_BUILD_PARALLEL_LEVEL) sets the build's parallel jobs; the
# default is one per core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
  --verbose | "") ;;
  *) echo "usage: scripts/tour.sh [--verbose]" >&2; exit 2 ;;
esac

cat <<'EOF'
The window plugin gives programs built with the Xojo host the macOS window
features the host lacks, and turns AppKit failures into host exceptions. Here it
is built for i386 against the project's stand-in of AppKit. This tour shows:
  1. the plugin loaded by a simulated 2013.04 host, and what it registers with
     it: two modules of extension methods, each method with its declaration
     and its flag word;
  2. the plugin loaded by a host that reports no version: a class extension of
     Window, and the global methods one by one;
  3. a script of window calls (examples/tour.hs), each statement followed by
     what it prints and the AppKit messages it caused, and at its end one AppKit
     failure (an NSException raised by styleMask) turned into a host exception.
The lines starting with # in part 3 explain what each step shows.

EOF
bash "$root/scripts/setup.sh" "$@"
bash "$root/scripts/build.sh" "$@"
build=${BUILD_DIR:-$root/build}
hostsim=$build/host/hostsim
plugin=$build/plugin/WindowPlugin.so
echo
echo "== 1. A 2013.04 host loads the plugin =="
"$hostsim" inspect --host-version 2013.04 "$plugin"
echo
echo "== 2. A host without a version loads the plugin =="
"$hostsim" inspect --host-version none "$plugin"
if [ -f "$root/examples/tour.hs" ]; then
  echo
  echo "== 3. The tour: window calls, their AppKit messages, an AppKit failure =="
  "$hostsim" run --transcript --host-version 2013.04 "$plugin" "$root/examples/tour.hs"
fi
