#!/bin/bash
# Makes (once) a Debian bookworm i386 root with GNUstep's development packages,
# Xvfb and ImageMagick, for the 32-bit Cocoa backend build.
#
#   scripts/gnustep-root.sh [ROOT]     (default: <repo>/.gnustep-root)
#
# Idempotent: a finished root carries a stamp file that records its package
# list, and is left as it is while the list below is the same; when the list
# changes, an existing root gains the new packages on the next run.
# The Debian mirror is the one this machine's apt is configured with.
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

# The first Debian main archive URI the machine's apt uses.
mirror() {
    local f uri
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        uri=$(awk '/^URIs:/ { for (i = 2; i <= NF; i++) print $i }' "$f" |
              grep -v -- '-security' | grep '/debian/\?$' | head -n1 || true)
        [ -n "$uri" ] && { echo "$uri"; return; }
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        uri=$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; break } }' "$f" |
              grep -v -- '-security' | grep '/debian/\?$' | head -n1 || true)
        [ -n "$uri" ] && { echo "$uri"; return; }
    done
}

url="$(mirror)"
if [ -z "$url" ]; then
    echo "gnustep-root: no Debian mirror found in the apt configuration" >&2
    exit 1
fi

start=$(date +%s)
if ! command -v debootstrap >/dev/null; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null
fi

mounted=()
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -l "${mounted[$i]}" 2>/dev/null || true
    done
}
trap cleanup EXIT

# Mounts left behind by an interrupted run (the trap does not run on SIGKILL).
awk -v r="$root/" 'index($2, r) == 1 { print $2 }' /proc/mounts | sort -r |
    while read -r m; do umount -l "$m"; done

if [ ! -f "$root/.debootstrap-done" ]; then
    # A half-made root from an interrupted run is made again from scratch;
    # nothing is mounted inside it at this point.
    if awk -v r="$root/" 'index($2, r) == 1 { f = 1 } END { exit !f }' /proc/mounts; then
        echo "gnustep-root: $root still has mounts; not removing it" >&2
        exit 1
    fi
    rm -rf "$root"
    mkdir -p "$root"
    debootstrap --arch=i386 --variant=minbase bookworm "$root" "$url"
    touch "$root/.debootstrap-done"
fi
t1=$(date +%s)
echo "gnustep-root: base system in $((t1 - start)) s"

for m in proc dev dev/pts; do
    mkdir -p "$root/$m"
    case $m in
        proc) mount -t proc proc "$root/proc" ;;
        *) mount --bind "/$m" "$root/$m" ;;
    esac
    mounted+=("$root/$m")
done
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    DEBIAN_FRONTEND=noninteractive HOME=/root \
    /bin/sh -c "apt-get update -qq && apt-get install -y -qq --no-install-recommends $packages >/dev/null && apt-get clean"
t2=$(date +%s)
echo "gnustep-root: packages in $((t2 - t1)) s"

if [ -z "$(chroot "$root" gnustep-config --objc-flags 2>/dev/null)" ]; then
    echo "gnustep-root: gnustep-config prints nothing; root is not usable" >&2
    exit 1
fi
echo "$stamped" >"$stamp"
echo "gnustep-root: $root ready in $((t2 - start)) s ($(du -sh "$root" 2>/dev/null | cut -f1))"
