#!/bin/bash
# Builds the Cocoa backend, the plugin and hostsim against GNUstep inside the
# i386 root (scripts/gnustep-root.sh), into build-gnustep/ of the source tree.
#
#   scripts/gnustep-build.sh                 build
#   scripts/gnustep-build.sh --run CMD...    build, then run CMD inside the root,
#                                            in the source tree (mounted at /src)
#
# Environment: GNUSTEP_ROOT (default <repo>/.gnustep-root), WERROR=1 for -Werror.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
root="${GNUSTEP_ROOT:-$here/.gnustep-root}"
. "$here/scripts/jobs.sh"

"$here/scripts/gnustep-root.sh" "$root" >/dev/null

root_tag=gnustep-build
. "$here/scripts/debian-root.sh"
trap 'root_unmount "$root"' EXIT
root_unmount "$root"  # whatever an interrupted run left mounted
root_mount "$root"
mkdir -p "$root/src"
mount --bind "$here" "$root/src"

in_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        LANG=C.UTF-8 WERROR="${WERROR:-}" /bin/bash -c "cd /src && $*"
}

start=$(date +%s)
in_root make -s -j"$jobs" -f platform/cocoa/Makefile SRC=/src OUT=/src/build-gnustep
echo "gnustep-build: built in $(( $(date +%s) - start )) s"

if [ "${1:-}" = --run ]; then
    shift
    in_root "$@"
fi
