# One way of making Debian bookworm roots, for the stages that build or run in
# one (scripts/gnustep-root.sh, scripts/fresh-root.sh). Sourced, not run; the
# caller sets root_tag, the word its messages begin with.
#
#   root_mirror                   the first Debian main archive URI of this
#                                 machine's apt sources (no host name is written
#                                 into the project)
#   root_bootstrap ARCH ROOT LOG  debootstrap --variant=minbase from that archive;
#                                 fails loudly when the archive cannot be reached
#   root_mount ROOT               /proc, /dev and /dev/pts inside ROOT, and the
#                                 machine's resolv.conf
#   root_unmount ROOT             unmounts everything under ROOT, deepest first,
#                                 and fails unless nothing is mounted there any more
#   root_remove ROOT              root_unmount, then deletes ROOT
#   root_run ROOT COMMAND         COMMAND run by /bin/sh in ROOT, as root, with a
#                                 clean environment (PATH, HOME, and ROOT_ENV's
#                                 NAME=VALUE words)

root_tag=${root_tag:-root}
ROOT_ENV=${ROOT_ENV:-}

root_fail() {
  echo "$root_tag: $*" >&2
  return 1
}

root_mirror() {
  local f uri
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    uri=$(awk '/^URIs:/ { for (i = 2; i <= NF; i++) print $i }' "$f" |
      grep -v -- '-security' | grep '/debian/\?$' | head -n1 || true)
    [ -n "$uri" ] && { echo "$uri"; return 0; }
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    uri=$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; break } }' "$f" |
      grep -v -- '-security' | grep '/debian/\?$' | head -n1 || true)
    [ -n "$uri" ] && { echo "$uri"; return 0; }
  done
  root_fail "no Debian archive found in this machine's apt sources (/etc/apt/sources.list, /etc/apt/sources.list.d/)"
}

# The mounts under a root, deepest first.
root_mounts() {
  awk -v r="${1%/}/" 'index($2, r) == 1 { print $2 }' /proc/mounts | sort -r
}

root_bootstrap() {
  local arch=$1 root=$2 log=$3 url
  url=$(root_mirror) || return 1
  url=${url%/}
  command -v debootstrap >/dev/null || root_fail "debootstrap is missing (scripts/setup.sh installs it)" || return 1
  # debootstrap fetches with wget, one of its dependencies.
  if ! wget -q -T 20 -t 2 -O /dev/null "$url/dists/bookworm/Release"; then
    root_fail "the package archive $url (from this machine's apt sources) cannot be reached"
    return 1
  fi
  mkdir -p "$root"
  if ! debootstrap --arch="$arch" --variant=minbase bookworm "$root" "$url" >"$log" 2>&1; then
    echo "$root_tag: debootstrap of bookworm $arch from $url failed; its errors and the last lines of $log:" >&2
    grep -E '^(E|W): ' "$log" >&2 || true
    echo "..." >&2
    tail -n 15 "$log" >&2
    return 1
  fi
}

root_mount() {
  local root=$1 m
  for m in proc dev dev/pts; do
    mkdir -p "$root/$m"
    if [ "$m" = proc ]; then
      mount -t proc proc "$root/proc"
    else
      mount --bind "/$m" "$root/$m"
    fi
  done
  cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
}

root_unmount() {
  local root=$1 m
  [ -n "$root" ] || return 1
  root_mounts "$root" | while read -r m; do umount -l "$m" || true; done
  if [ -n "$(root_mounts "$root")" ]; then
    root_fail "still mounted under $root (not removing it):
$(root_mounts "$root")"
    return 1
  fi
}

# A delete through a live bind of /dev would destroy the machine's device nodes:
# nothing is deleted while anything is mounted under the root.
root_remove() {
  local root=$1
  [ -n "$root" ] && [ "$root" != / ] || return 1
  [ -e "$root" ] || return 0
  root_unmount "$root" || return 1
  rm -rf --one-file-system "$root"
}

root_run() {
  local root=$1
  shift
  # shellcheck disable=SC2086 # ROOT_ENV is a list of NAME=VALUE words
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root $ROOT_ENV \
    /bin/sh -c "$*"
}
