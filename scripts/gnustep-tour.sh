#!/bin/bash
# Runs the GNUstep tour (examples/gnustep-tour.hs) on an Xvfb display inside the
# GNUstep root and makes its pictures: for each step one small PNG with the
# display before (left) and after (right), under docs/gnustep/. The pictures are
# written only when the pixel checks (scripts/gnustep-pixels.sh) find each effect.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/gnustep-build.sh" --run '
  set -e
  rm -rf build-gnustep/tour && mkdir -p build-gnustep/tour && cd build-gnustep/tour
  xvfb-run -a -s "-screen 0 1024x768x24" ../hostsim run ../WindowPlugin.so ../../examples/gnustep-tour.hs \
    | tee tour.out
  bash ../../scripts/gnustep-pixels.sh .
  mkdir -p ../../docs/gnustep
  for step in titlebar transparency resize resize-centered toolbar constrain; do
    convert "$step-before.png" "$step-after.png" -resize 50% -bordercolor white -border 4 +append \
      -colors 64 -strip "../../docs/gnustep/$step.png"
  done
  ls -l ../../docs/gnustep'
