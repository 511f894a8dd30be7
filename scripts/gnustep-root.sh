#!/bin/bash
# Makes (once) a Debian bookworm i386 root with GNUstep's development packages,
# Xvfb and ImageMagick, for the 32-bit Cocoa backend build.
#
#   scripts/gnustep-root.sh [ROOT]     (default: <repo>/.gnustep-root)
#
# Idempotent: a finished root carries a stamp file that records its package
# list, and is left as it is while the list below is the same; when the list
# changes, an existing root gains the new packages on the next run.
# The Debian archive is the one this machine's apt is configured with; the
# mounts and their clean-up are scripts/debian-root.sh's.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
root="${1:-${GNUSTEP_ROOT:-$here/.gnustep-root}}"
stamp="$root/.gnustep-root-ready"
packages="g++ gobjc++ make gnustep-devel libgnustep-gui-dev xvfb xauth imagemagick libffi-dev
          nlohmann-json3-dev libicu-dev libgtest-dev"
packages="$(echo $packages)"  # one line, single blanks: the stamp's content
stamped="packages: $packages"

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$stamped" ]; then
    echo "gnustep-root: $root is ready"
    exit 0
fi

if [ "$(id -u)" != 0 ]; then
    echo "gnustep-root: must run as root (debootstrap, chroot)" >&2
    exit 1
fi

root_tag=gnustep-root
. "$here/scripts/debian-root.sh"

start=$(date +%s)
if ! command -v debootstrap >/dev/null; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null
fi

log=$(mktemp)
trap 'root_unmount "$root"; rm -f "$log"' EXIT

# Mounts left behind by an interrupted run (the trap does not run on SIGKILL).
root_unmount "$root"

if [ ! -f "$root/.debootstrap-done" ]; then
    # A half-made root from an interrupted run is made again from scratch.
    root_remove "$root"
    root_bootstrap i386 "$root" "$log"
    touch "$root/.debootstrap-done"
fi
t1=$(date +%s)
echo "gnustep-root: base system in $((t1 - start)) s"

root_mount "$root"

ROOT_ENV=DEBIAN_FRONTEND=noninteractive root_run "$root" "apt-get update -qq && apt-get install -y -qq --no-install-recommends $packages >/dev/null && apt-get clean"
t2=$(date +%s)
echo "gnustep-root: packages in $((t2 - t1)) s"

if [ -z "$(chroot "$root" gnustep-config --objc-flags 2>/dev/null)" ]; then
    echo "gnustep-root: gnustep-config prints nothing; root is not usable" >&2
    exit 1
fi
echo "$stamped" >"$stamp"
echo "gnustep-root: $root ready in $((t2 - start)) s ($(du -sh "$root" 2>/dev/null | cut -f1))"
