#!/usr/bin/env bash
# The Cocoa backend defines every operation the seam declares. Compiles the Mac
# plugin's platform units (the CMakeLists' Apple branch: platformcocoa) with the
# Mach-O toolchain of scripts/macho-check.sh (cmake/macho-i386.cmake) into OUT
# (default build/macho-seam), then checks that their objects define each function
# declared in the first extern "C" block of platform/platform.h and each message's
# operation (the rows of platform/seam_messages.h): the Objective-C objects,
# Foundation, the exception runtime and AppKit (Core Foundation and the File
# Manager come from macOS itself). Run by CTest as cocoa.seam_symbols.
# Prints one summary line, or the missing operations.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/macho-seam}

fail() { echo "cocoa-seam-symbols: $*" >&2; exit 1; }
for tool in clang clang++ llvm-nm; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

mkdir -p "$out"
if [ ! -f "$out/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/macho-i386.cmake" \
    -DWARNINGS_AS_ERRORS=ON >"$out/configure.log" 2>&1 ||
    { cat "$out/configure.log" >&2; fail "configure failed"; }
fi
cmake --build "$out" -j4 --target platformcocoa >"$out/build.log" 2>&1 ||
  { grep -E 'error' "$out/build.log" >&2 || cat "$out/build.log" >&2; fail "the Cocoa backend does not compile for macOS"; }

mapfile -t objects < <(find "$out/platform/CMakeFiles/platformcocoa.dir" -name '*.o' | sort)
[ ${#objects[@]} -gt 0 ] || fail "no objects built"
defined=$(llvm-nm --defined-only --extern-only --just-symbol-name "${objects[@]}" |
  grep -v ':$' | grep . | sed 's/^_//' | sort -u)

# The declared operations: the names before "(" at the start of a declaration in
# the first extern "C" block, comments left out.
declared=$(awk '/^extern "C" \{/ { on = 1 } on { print } on && /^}  \/\/ extern "C"/ { exit }' \
  "$root/platform/platform.h" |
  sed 's://.*$::' |
  grep -E '^(\[\[noreturn\]\] )?[A-Za-z][A-Za-z0-9_]*[ *]+[A-Za-z][A-Za-z0-9_]*\(' |
  grep -vE '^(typedef|struct|enum|static_assert|return) ' |
  sed -E 's/^(\[\[noreturn\]\] )?[A-Za-z][A-Za-z0-9_]*[ *]+([A-Za-z][A-Za-z0-9_]*)\(.*/\2/' | sort -u)
[ -n "$declared" ] || fail "no operations read from platform/platform.h"
# ... and every message's operation, which platform/platform.h declares from its row
# in platform/seam_messages.h.
messages=$(sed 's://.*$::' "$root/platform/seam_messages.h" |
  grep -oE '^[[:space:]]*X\([A-Za-z][A-Za-z0-9_]*,' | sed -E 's/^[[:space:]]*X\(([^,]*),/\1/')
[ -n "$messages" ] || fail "no message rows read from platform/seam_messages.h"
declared=$(printf '%s\n%s\n' "$declared" "$messages" | sort -u)

missing=$(comm -23 <(echo "$declared") <(echo "$defined"))
[ -z "$missing" ] || fail "operations of the seam (platform/platform.h, platform/seam_messages.h) that the Cocoa backend does not define:
$missing"
echo "cocoa-seam-symbols: ${#objects[@]} Mach-O objects define all $(grep -c . <<<"$declared") operations of the seam"
