#!/usr/bin/env bash
# The main job: set up, build, load the plugin into the host simulator as a host
# would, show what it registers, and run the example tour.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
hostsim=$root/build/host/hostsim
plugin=$root/build/plugin/WindowPlugin.so
echo "== A 2013.04 host loads the plugin =="
"$hostsim" inspect --host-version 2013.04 "$plugin"
echo
echo "== A host without a version loads the plugin =="
"$hostsim" inspect --host-version none "$plugin"
if [ -f "$root/examples/tour.hs" ]; then
  echo
  echo "== The tour =="
  "$hostsim" run --transcript --host-version 2013.04 "$plugin" "$root/examples/tour.hs"
fi
