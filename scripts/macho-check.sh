#!/usr/bin/env bash
# Compiles every unit of the Mac plugin, as the CMakeLists' Apple branch has them
# (the system's object library and the Cocoa backend's units), with Debian's clang
# for i386-apple-macosx10.7, C++17, the fragile Objective-C runtime and -Werror,
# into Mach-O objects under build-macho/ (or $MACHO_BUILD_DIR), and checks them:
#   - every object is a Mach-O i386 object (the record types' size and offset
#     assertions hold under the Darwin ABI, or the units would not compile);
#   - their imports (undefined symbols that no object defines) all match
#     scripts/macho-imports.txt, what macOS provides;
#   - the exception frame's object imports the runtime's frame functions and
#     catch test, and has the landing pad that takes its frame off the thread's
#     list when a C++ exception passes (the unwinder's resume and personality);
#   - REALPluginMain is the one symbol defined with default visibility.
# Prints one summary line. Nothing is linked: Debian's Mach-O linker has no i386.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${MACHO_BUILD_DIR:-$root/build-macho}
allow=$root/scripts/macho-imports.txt
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8

fail() { echo "macho-check: $*" >&2; exit 1; }
for tool in clang clang++ llvm-nm llvm-readobj; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done
[ -d /usr/lib/llvm-14/include/c++/v1 ] || fail "libc++ headers are missing (libc++-14-dev)"

mkdir -p "$out"
cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/macho-i386.cmake" \
  -DWARNINGS_AS_ERRORS=ON >"$out/build.log" 2>&1 || { cat "$out/build.log" >&2; fail "configure failed"; }
cmake --build "$out" -j"$jobs" --target windowsystem platformcocoa >>"$out/build.log" 2>&1 ||
  { grep -E 'error|warning' "$out/build.log" >&2 || cat "$out/build.log" >&2; fail "compile failed"; }

# The objects of the two targets, as the build lists them.
mapfile -t objects < <(sed -n 's/^ *"[^"]*" "\([^"]*\.o\)" .*/\1/p' \
  "$out"/plugin/CMakeFiles/windowsystem.dir/DependInfo.cmake \
  "$out"/platform/CMakeFiles/platformcocoa.dir/DependInfo.cmake | sed "s|^|$out/|")
[ ${#objects[@]} -gt 0 ] || fail "no objects listed by the build"

for object in "${objects[@]}"; do
  [ -f "$object" ] || fail "missing object $object"
  header=$(llvm-readobj --file-headers "$object")
  grep -q '^Format: Mach-O 32-bit i386$' <<<"$header" && grep -q '^Arch: i386$' <<<"$header" ||
    fail "not a Mach-O i386 object: $object"
done

defined=$(llvm-nm --defined-only --extern-only --just-symbol-name "${objects[@]}" | grep -v ':$' | grep . | sort -u)
undefined=$(llvm-nm --undefined-only --just-symbol-name "${objects[@]}" | grep -v ':$' | grep . | sort -u)
imports=$(comm -23 <(echo "$undefined") <(echo "$defined"))
patterns=$(grep -vE '^(#|$)' "$allow")
unknown=$(grep -vxE -f <(echo "$patterns") <<<"$imports" || true)
[ -z "$unknown" ] || fail "imports that macOS does not provide to the plugin:
$unknown"

frame=$(printf '%s\n' "${objects[@]}" | grep '/exception_frame\.m\.o$') || fail "no exception frame object"
frame_imports=$(llvm-nm --undefined-only --just-symbol-name "$frame")
for symbol in _objc_exception_try_enter __setjmp _objc_exception_extract _objc_exception_try_exit \
  _objc_exception_match __Unwind_Resume ___gcc_personality_v0; do
  grep -qx -- "$symbol" <<<"$frame_imports" || fail "the exception frame does not import $symbol"
done

# llvm-nm -m: "external" is default visibility, "private external" hidden.
visible=$(llvm-nm -m --defined-only "${objects[@]}" | grep -v ':$' |
  grep -E '\) external ' | awk '{print $NF}' | sort -u)
[ "$visible" = _REALPluginMain ] || fail "symbols of default visibility other than _REALPluginMain:
$(grep -vx _REALPluginMain <<<"$visible")"

echo "macho-check: ${#objects[@]} Mach-O i386 objects, $(grep -c . <<<"$imports") imports, all provided by macOS; only _REALPluginMain visible"
