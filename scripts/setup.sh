#!/usr/bin/env bash
# Installs what the project needs on a Debian 12 machine, as root.
# Idempotent: when every package is already there it only checks and returns.
#
#   scripts/setup.sh [--verbose] [--coverage]
#
# --coverage adds gcovr, which only scripts/coverage.sh needs: the coverage
# report is no stage of scripts/test.sh, so the README's commands do without it.
#
# Quiet by default: one summary line, apt's output in setup.log of the build
# folder (build/, or $BUILD_DIR); when apt fails, its error lines and the log's
# last lines. --verbose shows apt's output as it comes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Everything the two commands of the README need, on a root made with
# debootstrap --variant=minbase: the i386 toolchain and libraries, clang and
# libc++ for fuzzing and the Mach-O check, pkg-config for the configure step,
# git for the format check, debootstrap for the fresh-root and GNUstep stages.
packages=(
  build-essential cmake pkg-config g++-multilib valgrind clang libclang-rt-14-dev
  llvm libc++-14-dev libc++abi-14-dev clang-format git debootstrap
  libgtest-dev:i386 libgmock-dev:i386 libffi-dev:i386 libicu-dev:i386
  libbenchmark-dev:i386 libc6-dbg:i386 nlohmann-json3-dev python3
)

verbose=0
for argument in "$@"; do
  case $argument in
    --verbose) verbose=1 ;;
    --coverage) packages+=(gcovr) ;;
    *) echo "usage: scripts/setup.sh [--verbose] [--coverage]" >&2; exit 2 ;;
  esac
done

missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  missing=("${packages[@]}")
else
  for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
  done
fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages (${missing[*]}); run this script as root" >&2
  exit 1
fi

installed() { dpkg-query -W -f='${db:Status-Abbrev}\n' 2>/dev/null | grep -c '^ii' || true; }

install() {
  export DEBIAN_FRONTEND=noninteractive
  dpkg --add-architecture i386
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
}

if [ "$verbose" -eq 1 ]; then
  install
  exit 0
fi

build=${BUILD_DIR:-$root/build}
mkdir -p "$build"
log=$build/setup.log
before=$(installed)
start=$SECONDS
if ! (install) >"$log" 2>&1; then
  echo "setup: installing ${missing[*]} failed; apt's errors and the last lines of $log:" >&2
  grep -E '^(E|Err|W):' "$log" >&2 || true
  echo "..." >&2
  tail -n 15 "$log" >&2
  exit 1
fi
echo "setup: installed $(($(installed) - before)) packages (with dependencies) in $((SECONDS - start)) s, log $log"
