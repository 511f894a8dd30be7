#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/fuzz_*.cpp) with clang for i386, with
# AddressSanitizer and UndefinedBehaviorSanitizer, into build-fuzz/ (or
# $FUZZ_BUILD_DIR). The system's libraries are built there by the project's own
# CMake files with clang and the same instrumentation; each target then links them.
#
#   fuzz/build.sh            # all targets
#   fuzz/build.sh NAME...    # only these (e.g. fuzz_add_class_parameter)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD_DIR:-$root/build-fuzz}
jobs=$(nproc 2>/dev/null || echo 2)
cxx=${FUZZ_CXX:-clang++}
cc=${FUZZ_CC:-clang}

arch=(-m32 -msse2 -mfpmath=sse)
instrument=(-g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined
            -fno-sanitize-recover=undefined)

cmake -S "$root" -B "$out/lib" -G "Unix Makefiles" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_BENCHMARKS=OFF \
  -DCMAKE_C_FLAGS="${arch[*]} ${instrument[*]} -fsanitize=fuzzer-no-link" \
  -DCMAKE_CXX_FLAGS="${arch[*]} ${instrument[*]} -fsanitize=fuzzer-no-link" \
  -DCMAKE_SHARED_LINKER_FLAGS="-m32 -fsanitize=address,undefined" >/dev/null
cmake --build "$out/lib" -j"$jobs" --target windowsystem hostcore platformstandin >/dev/null

export PKG_CONFIG_LIBDIR=/usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig
read -r -a deps <<<"$(pkg-config --libs libffi icu-uc)"

if [ $# -gt 0 ]; then
  sources=()
  for name in "$@"; do sources+=("$root/fuzz/$name.cpp"); done
else
  sources=("$root"/fuzz/fuzz_*.cpp)
fi

for source in "${sources[@]}"; do
  name=$(basename "$source" .cpp)
  "$cxx" "${arch[@]}" "${instrument[@]}" -fsanitize=fuzzer -std=c++20 -Wall -Wextra \
    -I"$root" -I"$root/platform" "$source" -o "$out/$name" \
    "$out/lib/host/libhostcore.a" "$out/lib/plugin/libwindowsystem.a" \
    -L"$out/lib/platform" -lplatformstandin -Wl,-rpath,"$out/lib/platform" \
    "${deps[@]}" -ldl
  echo "built $out/$name"
done
