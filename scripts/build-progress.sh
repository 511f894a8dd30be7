#!/usr/bin/env bash
# The progress of a build, read from its output on standard input: every line goes
# to LOG, and the percentage the build tool reports is shown on one line that is
# rewritten as it grows when standard output is a terminal (and cleared at the
# end), or as a line every BUILD_PROGRESS_SECONDS seconds (default 5) when it is
# not, the first once that time has passed. Make's lines begin "[ 42%]", Ninja's "[84/200]"; Make's parallel jobs report
# some lower figures late, so the highest figure so far is the one shown.
#
#   { cmake ...; cmake --build ...; } 2>&1 | bash scripts/build-progress.sh LOG
set -uo pipefail
if [ $# -ne 1 ]; then
  echo "usage: scripts/build-progress.sh LOG" >&2
  exit 2
fi
exec 3>"$1"
every=${BUILD_PROGRESS_SECONDS:-5}
terminal=0
[ -t 1 ] && terminal=1
best=-1 last=$SECONDS  # the first line after BUILD_PROGRESS_SECONDS: none for a quick build
while IFS= read -r line || [ -n "$line" ]; do
  printf '%s\n' "$line" >&3
  if [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
    percent=${BASH_REMATCH[1]}
  elif [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] && [ "${BASH_REMATCH[2]}" -gt 0 ]; then
    percent=$((BASH_REMATCH[1] * 100 / BASH_REMATCH[2]))
  else
    continue
  fi
  [ "$percent" -gt "$best" ] || continue
  best=$percent
  if [ "$terminal" -eq 1 ]; then
    printf '\rbuild: %s%%' "$best"
  elif [ $((SECONDS - last)) -ge "$every" ]; then
    echo "build: $best%"
    last=$SECONDS
  fi
done
if [ "$terminal" -eq 1 ] && [ "$best" -ge 0 ]; then printf '\r\033[K'; fi
exit 0
