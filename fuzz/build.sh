#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/fuzz_*.cpp) with clang for i386, with
# AddressSanitizer and UndefinedBehaviorSanitizer, into build-fuzz/ (or
# $FUZZ_BUILD_DIR). The system's libraries are built there by the project's own
# CMake files with clang and the same instrumentation, the targets among them
# (fuzz/CMakeLists.txt), each linking the system's objects.
#
#   fuzz/build.sh            # all targets
#   fuzz/build.sh NAME...    # only these (e.g. fuzz_add_class_parameter)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD_DIR:-$root/build-fuzz}
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
cxx=${FUZZ_CXX:-clang++}
cc=${FUZZ_CC:-clang}

arch=(-m32 -msse2 -mfpmath=sse)
instrument=(-g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined
            -fno-sanitize-recover=undefined
            -fsanitize-coverage-ignorelist=$root/fuzz/coverage-ignore.txt)

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in "$root"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

cmake -S "$root" -B "$out/lib" -G "Unix Makefiles" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_BENCHMARKS=OFF \
  -DBUILD_FUZZERS=ON -DFUZZ_OUTPUT_DIRECTORY="$out" \
  -DCMAKE_C_FLAGS="${arch[*]} ${instrument[*]} -fsanitize=fuzzer-no-link" \
  -DCMAKE_CXX_FLAGS="${arch[*]} ${instrument[*]} -fsanitize=fuzzer-no-link" \
  -DCMAKE_EXE_LINKER_FLAGS="-m32 -fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-m32 -fsanitize=address,undefined" >/dev/null
# The compiler does not track the coverage ignore list: a changed list rebuilds all.
list_sum=$(sha1sum "$root/fuzz/coverage-ignore.txt" | cut -d' ' -f1)
if [ "$(cat "$out/lib/coverage-ignore.sha1" 2>/dev/null)" != "$list_sum" ]; then
  cmake --build "$out/lib" --target clean >/dev/null
  echo "$list_sum" >"$out/lib/coverage-ignore.sha1"
fi
cmake --build "$out/lib" -j"$jobs" --target "${targets[@]}" >/dev/null
for name in "${targets[@]}"; do echo "built $out/$name"; done
