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
jobs=$(nproc 2>/dev/null || echo 2)

"$here/scripts/gnustep-root.sh" "$root" >/dev/null

mounted=()
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -l "${mounted[$i]}" 2>/dev/null || true
    done
}
trap cleanup EXIT

mount_in_root() {  # mount_in_root SOURCE TARGET [proc]
    mkdir -p "$root/$2"
    if mountpoint -q "$root/$2"; then umount -l "$root/$2"; fi
    if [ "${3:-}" = proc ]; then
        mount -t proc proc "$root/$2"
    else
        mount --bind "$1" "$root/$2"
    fi
    mounted+=("$root/$2")
}

mount_in_root proc proc proc
mount_in_root /dev dev
mount_in_root /dev/pts dev/pts
mount_in_root "$here" src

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
