#!/bin/bash
# The GNUstep stage of CI: the Cocoa backend built against GNUstep in the i386
# root, checked at the seam and end to end through hostsim, on an Xvfb display.
#
#   1. the root (scripts/gnustep-root.sh; cached in .gnustep-root/);
#   2. the -Werror build (scripts/gnustep-build.sh, into build-gnustep/);
#   3. the seam checks (tests/cocoa/seam_check);
#   4. every host script tests/scripts/NAME.hs against its expected output:
#      tests/gnustep/NAME.expected where GNUstep answers differently from the
#      stand-in, else tests/scripts/NAME.expected; none is skipped (message logs
#      and injected exceptions are platform/cocoa/injection.mm's);
#   5. the fault matrix (tests/test_fault_matrix.cpp) on real windows, its cells
#      against the stand-in's for the messages GNUstep answers (the stand-in's
#      matrix runs in the same stage, from build/);
#   6. the tour with snapshots (examples/gnustep-tour.hs), into build-gnustep/tour/.
#
# Without the i386 root (debootstrap or the mirror failing) the stage falls back
# to the machine's own 64-bit GNUstep: the backend and its seam checks only.
#
#   scripts/gnustep-ci.sh            the stage
#   scripts/gnustep-ci.sh --record   the stage, writing each host script's GNUstep
#                                    transcript as its expected file (step 4; see
#                                    scripts/gnustep-run.sh) for review before it
#                                    is committed
set -uo pipefail

run_command="bash scripts/gnustep-run.sh"
case "${1:-}" in
    --record) run_command="GNUSTEP_RECORD=1 bash scripts/gnustep-run.sh" ;;
    "") ;;
    *) echo "usage: scripts/gnustep-ci.sh [--record]" >&2; exit 2 ;;
esac

here="$(cd "$(dirname "$0")/.." && pwd)"
root="${GNUSTEP_ROOT:-$here/.gnustep-root}"
. "$here/scripts/jobs.sh"
failures=0
timings=()
step() { printf '\n---- gnustep: %s ----\n' "$1"; step_start=$SECONDS; }
done_step() { timings+=("$(printf '%-40s %4ds' "$1" $((SECONDS - step_start)))"); }

fallback_64() {
    echo "gnustep: no i386 root; falling back to the machine's 64-bit GNUstep (seam checks only)"
    if ! command -v gnustep-config >/dev/null || [ -z "$(gnustep-config --objc-flags 2>/dev/null)" ]; then
        apt-get install -y -qq --no-install-recommends gobjc++ make gnustep-devel \
            libgnustep-gui-dev xvfb xauth >/dev/null || exit 1
    fi
    make -s -j"$jobs" -f "$here/platform/cocoa/Makefile" SRC="$here" OUT="$here/build-gnustep64" \
        WERROR=1 "$here/build-gnustep64/seam_check" || exit 1
    xvfb-run -a "$here/build-gnustep64/seam_check"
    local rc=$?
    # The host scripts, the fault matrix and the tour need the 32-bit build.
    echo "gnustep: $((rc == 0)) passed, $((rc != 0)) failed, 3 skipped (host scripts, fault matrix, tour: no i386 root)"
    exit $rc
}

step "root"
if ! "$here/scripts/gnustep-root.sh" "$root"; then fallback_64; fi
done_step "root"

step "build"
rm -rf "$here/build-gnustep"  # a whole -Werror build, not one left from other flags
WERROR=1 "$here/scripts/gnustep-build.sh" || exit 1
done_step "build"

# The stand-in's fault matrix in the same run, for its cell counts by selector.
step "stand-in fault matrix"
if [ -f "$here/build/CMakeCache.txt" ]; then
    cmake --build "$here/build" --target test_fault_matrix -j"$jobs" >/dev/null || exit 1
else
    bash "$here/scripts/build.sh" >/dev/null || exit 1
fi
FAULT_MATRIX_COUNTS="$here/build-gnustep/fault-matrix.standin.counts" \
    "$here/build/tests/test_fault_matrix" --gtest_filter='*EveryRaisedObjectAtEveryMessage*' >/dev/null || exit 1
done_step "stand-in fault matrix"

# Everything that runs on the display runs in one session of the root.
step "seam checks, scripts, fault matrix, tour"
"$here/scripts/gnustep-build.sh" --run "$run_command" 2>&1 | tee "$here/build-gnustep/run.log"
rc=${PIPESTATUS[0]}
done_step "seam checks, scripts, fault matrix, tour"

printf '\n---- gnustep stage timings ----\n'
printf '%s\n' "${timings[@]}"
printf '\n'
grep -E '^(stand-in: |fault matrix: |FAIL the fault matrix |gnustep: [0-9]+ passed)' "$here/build-gnustep/run.log"
exit $rc
