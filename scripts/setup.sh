#!/usr/bin/env bash
# Installs what the project needs on a Debian 12 machine, as root.
# Idempotent: when every package is already there it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake g++-multilib valgrind clang libclang-rt-14-dev
  llvm libc++-14-dev libc++abi-14-dev clang-format
  libgtest-dev:i386 libgmock-dev:i386 libffi-dev:i386 libicu-dev:i386
  libbenchmark-dev:i386 libc6-dbg:i386 nlohmann-json3-dev python3
)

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
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages (${missing[*]}); run this script as root" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
dpkg --add-architecture i386
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
