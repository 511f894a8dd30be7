#!/bin/bash
# Checks in the GNUstep tour's snapshots that each effect shows on the display
# (run inside the GNUstep root, by scripts/gnustep-run.sh, with ImageMagick):
#
#   constrain        the overhang window clipped by the screen's edge before, and
#                    wholly on the screen after, at the frame the plugin reports
#   resize           the content 700 x 400 after SmoothResizeQVR, its left and
#                    top edges kept
#   resize-centered  the same after SmoothResizeCenteredQVR, its horizontal centre
#                    and top edge kept
#   toolbar          the toolbar's band there before and gone after hiding: the
#                    window shorter by the band, its top edge kept
#
#   scripts/gnustep-pixels.sh TOURDIR   (TOURDIR holds tour.out and the PNGs)
#
# A window is found by its background colour, read at the centre of the frame
# the tour printed ("STEP before|after 0 X Y W H", the origin at the lower left);
# its box is where that colour is, in the display's top-left coordinates.
set -uo pipefail
dir=$1
height=768   # the Xvfb screen (scripts/gnustep-run.sh)
width=1024
failed=0 checked=0

frame() {  # frame STEP WHEN -> "X Y W H" as printed
  awk -v tag="$1 $2" 'index($0, tag " 0 ") == 1 { $0 = substr($0, length(tag) + 4); print; exit }' \
    "$dir/tour.out"
}

box() {  # box PNG X Y W H -> "LEFT TOP W H" of the colour at the frame's centre
  local png=$1 x=$2 y=$3 w=$4 h=$5 cx cy colour
  cx=$((x + w / 2)); cy=$((height - y - h / 2))
  [ "$cx" -lt 0 ] && cx=$(((x + w) / 2))
  colour=$(convert "$png" -format "%[pixel:p{$cx,$cy}]" info:)
  convert "$png" -fuzz 4% -fill black +opaque "$colour" -format "%@" info: |
    sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\3 \4 \1 \2/'
}

near() { local d=$(($1 - $2)); [ "${d#-}" -le "${3:-2}" ]; }

check() {  # check STEP CONDITION-TEXT RESULT
  checked=$((checked + 1))
  if [ "$3" -eq 0 ]; then
    echo "ok   pixels: $1: $2"
  else
    echo "FAIL pixels: $1: $2"; failed=$((failed + 1))
  fi
}

for step in constrain resize resize-centered toolbar; do
  read -r bx by bw bh < <(frame "$step" before)
  read -r ax ay aw ah < <(frame "$step" after)
  if [ -z "${ah:-}" ] || [ ! -f "$dir/$step-before.png" ] || [ ! -f "$dir/$step-after.png" ]; then
    check "$step" "frames printed and snapshots made" 1
    continue
  fi
  read -r bl bt bpw bph < <(box "$dir/$step-before.png" "$bx" "$by" "$bw" "$bh")
  read -r al at apw aph < <(box "$dir/$step-after.png" "$ax" "$ay" "$aw" "$ah")
  echo "     $step: frame ($bx, $by) ${bw}x$bh -> ($ax, $ay) ${aw}x$ah;" \
       "on the display ($bl, $bt) ${bpw}x$bph -> ($al, $at) ${apw}x$aph"
  case $step in
    constrain)
      ok=1
      [ "$bl" -eq 0 ] && [ "$bpw" -lt "$bw" ] && ok=0
      check "$step" "before, the window is cut off at the screen's left edge" "$ok"
      ok=1
      near "$al" "$ax" && near "$at" $((height - ay - ah)) && near "$apw" "$aw" && near "$aph" "$ah" &&
        [ "$ax" -ge 0 ] && [ "$ay" -ge 0 ] && [ $((ax + aw)) -le "$width" ] &&
        [ $((ay + ah)) -le "$height" ] && ok=0
      check "$step" "after, the whole window shows at its frame, inside the screen" "$ok"
      ;;
    resize)
      ok=1
      near "$apw" 700 3 && near "$aph" 400 3 && near "$al" "$bl" && near "$at" "$bt" && ok=0
      check "$step" "the content 700 x 400 after, its left and top edges where they were" "$ok"
      ;;
    resize-centered)
      ok=1
      near "$apw" 700 3 && near "$aph" 400 3 && near $((2 * al + apw)) $((2 * bl + bpw)) 3 &&
        near "$at" "$bt" && ok=0
      check "$step" "the content 700 x 400 after, its horizontal centre and top edge kept" "$ok"
      ;;
    toolbar)
      ok=1
      [ $((bph - aph)) -ge 20 ] && near "$at" "$bt" && ok=0
      check "$step" "the toolbar's band (20 pixels or more) gone, the top edge kept" "$ok"
      ;;
  esac
done
echo "pixels: $checked checks, $failed failed"
[ "$failed" -eq 0 ]
