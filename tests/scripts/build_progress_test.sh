#!/usr/bin/env bash
# scripts/build-progress.sh on a build's output: every line reaches the log as it
# came, the percentages of Make's and Ninja's lines are shown, the highest so far
# (a lower one that comes late is not), one line every
# BUILD_PROGRESS_SECONDS when standard output is no terminal, and on a terminal
# one line rewritten in place and cleared at the end.
set -uo pipefail
progress=$1/scripts/build-progress.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "build-progress: $*" >&2; failed=1; }

input=$'-- Configuring done\n[  3%] Building CXX object a.o\nwarning: noise\n[ 10%] Linking b\n[ 10%] Built target b\n[  8%] Building late\n[7/14] Ninja step\n[100%] Built target c'
want_log=$input$'\n'

shown=$(printf '%s' "$input" | BUILD_PROGRESS_SECONDS=0 bash "$progress" "$work/log")
[ "$shown" = $'build: 3%\nbuild: 10%\nbuild: 50%\nbuild: 100%' ] ||
  fail "not a line for each new percentage without a terminal, but: $(printf '%q' "$shown")"
[ "$(cat "$work/log"; echo .)" = "$want_log." ] ||
  fail "the log is not the build's output: $(printf '%q' "$(cat "$work/log")")"

shown=$(printf '%s' "$input" | BUILD_PROGRESS_SECONDS=3600 bash "$progress" "$work/log")
[ -z "$shown" ] ||
  fail "a line before BUILD_PROGRESS_SECONDS have passed: $(printf '%q' "$shown")"

printf '%s' "$input" >"$work/input"
shown=$(script -qec "bash '$progress' '$work/log' <'$work/input'" /dev/null)
[ "$shown" = $'\rbuild: 3%\rbuild: 10%\rbuild: 50%\rbuild: 100%\r\e[K' ] ||
  fail "not one line rewritten on a terminal, but: $(printf '%q' "$shown")"

exit $failed
