#!/bin/bash
# The README's two commands on a fresh machine: a CI stage of scripts/test.sh.
#
# Makes a Debian 12 amd64 root with debootstrap --variant=minbase from this
# machine's own apt archive (scripts/debian-root.sh), clones the committed HEAD
# into it (not the work tree), adds git and nothing else, and runs there as root,
# each step with its log in build-fresh/ (or $FRESH_ROOT_BUILD_DIR):
#   tour      bash scripts/tour.sh
#   tests     bash scripts/test.sh --stages build,macho,format (build, CTest,
#             the Mach-O check, the format check)
#   fuzz      bash fuzz/run.sh 3: each fuzz target for 3 seconds
#   valgrind  bash scripts/valgrind-tests.sh build test_fault_matrix (and
#             hostsim's start-up on every route)
# tests, fuzz and valgrind run side by side on the tour's build.
# FRESH_ROOT_INNER=1 is set for everything run in the root, so that
# scripts/test.sh there skips this stage. A failing
# step prints its error lines and the last lines of its log; the root is
# unmounted, checked to have nothing mounted, and deleted on every way out.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" = 0 ] || { echo "fresh-root: must run as root (debootstrap, chroot)" >&2; exit 1; }
head=$(git -C "$here" rev-parse --verify HEAD) || { echo "fresh-root: $here has no commit" >&2; exit 1; }
out=${FRESH_ROOT_BUILD_DIR:-$here/build-fresh}
mkdir -p "$out"
root=$(realpath "$out")/root  # as /proc/PID/root names it
root_tag=fresh-root
ROOT_ENV=FRESH_ROOT_INNER=1
. "$here/scripts/debian-root.sh"

# Processes still running in the root or in a root made inside it (an
# interrupted step, a daemon a step started), ended by their id.
end_processes() {
  local p r
  for p in /proc/[0-9]*; do
    r=$(readlink "$p/root" 2>/dev/null) || continue
    case $r in "$root" | "$root"/*) kill -KILL "${p#/proc/}" 2>/dev/null ;; esac
  done
  return 0
}
cleanup() {
  local rc=$?
  trap - EXIT INT TERM
  end_processes
  if ! root_remove "$root"; then
    echo "fresh-root: $root is left in place: something is still mounted under it" >&2
    rc=1
  fi
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# step NAME COMMAND: COMMAND in the root's source tree, its output in NAME.log.
step() {
  local name=$1 log=$out/$1.log start=$SECONDS rc=0
  # In the background, so that a signal to this script is handled at once.
  root_run "$root" "cd /src && $2" >"$log" 2>&1 &
  wait $! || rc=$?
  report "$name" "$log" "$rc" $((SECONDS - start))
}
report() {  # report NAME LOG RC SECONDS
  printf '  %-10s %4ds\n' "$1" "$4" >>"$out/timings"
  if [ "$3" -eq 0 ]; then
    echo "fresh-root: $1 ok in $4 s, log $2"
    return 0
  fi
  # The error lines above the log's last lines, then those last lines.
  local lines
  lines=$(wc -l <"$2")
  echo "fresh-root: $1 failed (exit $3) after $4 s; its error lines and the last lines of $2:" >&2
  head -n $((lines > 25 ? lines - 25 : 0)) "$2" |
    grep -E -A3 '^(E|Err): |error:|CMake Error|FAIL|FINDING' | head -n 40 >&2 || true
  echo "..." >&2
  tail -n 25 "$2" >&2
  return 1
}

root_remove "$root"  # one left by a run that was killed
rm -f "$out"/*.log "$out"/*.report "$out/timings"
start=$SECONDS
root_bootstrap amd64 "$root" "$out/root.log"
report root "$out/root.log" 0 $((SECONDS - start))
root_mount "$root"

git clone --quiet --no-checkout --no-hardlinks "$here" "$root/src"
git -C "$root/src" checkout --quiet --detach "$head"
echo "fresh-root: cloned $(git -C "$root/src" log -1 --format='%h %s' | cut -c1-70)"
step git "DEBIAN_FRONTEND=noninteractive; export DEBIAN_FRONTEND;
          apt-get update && apt-get install -y --no-install-recommends git"

step tour "bash scripts/tour.sh"

# On the build the tour made, side by side, each step's report once all are done.
declare -A commands=(
  [tests]="bash scripts/test.sh --stages build,macho,format"
  [fuzz]="bash fuzz/run.sh 3"
  [valgrind]="bash scripts/valgrind-tests.sh build test_fault_matrix"
)
pids=()
for name in tests fuzz valgrind; do
  step "$name" "${commands[$name]}" >"$out/$name.report" 2>&1 &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
for name in tests fuzz valgrind; do cat "$out/$name.report" && rm -f "$out/$name.report"; done
[ "$failed" -eq 0 ]

printf 'fresh-root: the steps in the root\n'
cat "$out/timings"
