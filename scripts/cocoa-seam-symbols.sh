#!/usr/bin/env bash
# The backends define the seam's operations, as the built rows_json prints them
# (ROWS_JSON, default tools/rows_json of $BUILD_DIR or of build/): each message's
# operation (platform/seam_messages.h) and each operation that sends no message
# (platform/seam_operations.h).
#
# The Cocoa backend: compiles the Mac plugin's platform units (the CMakeLists'
# Apple branch: platformcocoa) with the Mach-O toolchain of scripts/macho-check.sh
# (cmake/macho-i386.cmake) into OUT (default build/macho-seam), with JOBS parallel
# jobs (scripts/jobs.sh), then checks that their objects define every message's
# operation and every operation of kBackend (the Objective-C objects, Foundation,
# the exception runtime and AppKit; those of kSystem, Core Foundation and the File
# Manager, come from macOS itself).
#
# The stand-in's library: every operation named for a class (Class_name) that it
# defines is a row. The operations are declared from the rows (platform/platform.h
# expands them); one declared and defined by hand, past the rows, sends a message
# that the Mac declarations, the Cocoa backend and its injection know nothing of.
#
#   scripts/cocoa-seam-symbols.sh [OUT]              the check (CTest: cocoa.seam_symbols)
#   scripts/cocoa-seam-symbols.sh --self-test [OUT]  the check on planted copies of the
#       objects, each with one operation's definition renamed away: each copy must be
#       refused, naming the operation (CTest: cocoa.seam_symbols_self_test)
#   scripts/cocoa-seam-symbols.sh --standin LIBRARY  the stand-in's check (CTest:
#       standin.seam_symbols)
# Prints one summary line, or the operations at fault.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
self_test=
standin=
if [ "${1:-}" = --self-test ]; then self_test=1; shift; fi
if [ "${1:-}" = --standin ]; then standin=${2:?--standin takes the stand-in library}; shift 2; fi
out=${1:-$root/build/macho-seam}
rows_json=${ROWS_JSON:-${BUILD_DIR:-$root/build}/tools/rows_json}

fail() { echo "cocoa-seam-symbols: $*" >&2; exit 1; }
for tool in clang clang++ llvm-nm llvm-objcopy python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done
[ -x "$rows_json" ] || fail "no $rows_json; build first (scripts/build.sh), or name it in ROWS_JSON"
. "$root/scripts/jobs.sh"

# The stand-in's operations named for a class that are no row, one a line.
if [ -n "$standin" ]; then
  [ -f "$standin" ] || fail "no stand-in library $standin; build first (scripts/build.sh)"
  rows=$("$rows_json" | python3 -c '
import json, sys
rows = json.load(sys.stdin)
print("\n".join(sorted({r["operation"] for r in rows["messages"] + rows["operations"]})))')
  [ -n "$rows" ] || fail "$rows_json printed no operations"
  defined=$(llvm-nm --defined-only --extern-only --just-symbol-name "$standin" | grep -E '^NS[A-Za-z]+_' | sort -u)
  extra=$(comm -13 <(echo "$rows") <(echo "$defined"))
  if [ -n "$extra" ]; then
    fail "operations that the stand-in defines and that are no row of platform/seam_messages.h or platform/seam_operations.h (declared by hand, past the rows):
$extra"
  fi
  echo "cocoa-seam-symbols: the stand-in defines $(grep -c . <<<"$defined") operations named for a class, each a row"
  exit 0
fi

# The seam's operations that the Cocoa backend must define, one a line.
declared=$("$rows_json" | python3 -c '
import json, sys
rows = json.load(sys.stdin)
names = [m["operation"] for m in rows["messages"]]
names += [o["operation"] for o in rows["operations"] if o["provider"] == "kBackend"]
print("\n".join(sorted(set(names))))')
[ -n "$declared" ] || fail "$rows_json printed no operations"

mkdir -p "$out"
if [ ! -f "$out/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/macho-i386.cmake" \
    -DWARNINGS_AS_ERRORS=ON >"$out/configure.log" 2>&1 ||
    { cat "$out/configure.log" >&2; fail "configure failed"; }
fi
cmake --build "$out" -j"$jobs" --target platformcocoa >"$out/build.log" 2>&1 ||
  { grep -E 'error' "$out/build.log" >&2 || cat "$out/build.log" >&2; fail "the Cocoa backend does not compile for macOS"; }

mapfile -t objects < <(find "$out/platform/CMakeFiles/platformcocoa.dir" -name '*.o' | sort)
[ ${#objects[@]} -gt 0 ] || fail "no objects built"

# The operations that no object of the folder defines, one a line.
missing_in() {
  local defined
  defined=$(find "$1" -name '*.o' -print0 | xargs -0 llvm-nm --defined-only --extern-only --just-symbol-name |
    grep -v ':$' | grep . | sed 's/^_//' | sort -u)
  comm -23 <(echo "$declared") <(echo "$defined")
}

# The check of the objects of a folder: the summary line, or the refusal naming
# the operations no object defines (and a failing status).
check() {
  local missing
  missing=$(missing_in "$1")
  if [ -n "$missing" ]; then
    echo "cocoa-seam-symbols: operations of the seam (platform/seam_messages.h, platform/seam_operations.h) that the Cocoa backend does not define:
$missing" >&2
    return 1
  fi
  echo "cocoa-seam-symbols: $(find "$1" -name '*.o' | grep -c .) Mach-O objects define all $(grep -c . <<<"$declared") operations of the seam"
}

[ -n "$self_test" ] || { check "$out/platform/CMakeFiles/platformcocoa.dir"; exit; }

# The self-test: an operation of each list left undefined, planted by renaming its
# definition in a copy of the objects; the check must refuse the copy, naming it.
planted=(NSApp_shared NSWindow_setStyleMask)
for operation in "${planted[@]}"; do
  grep -qx "$operation" <<<"$declared" || fail "self-test: $operation is no operation of the seam"
  copy="$out/self-test/$operation"
  rm -rf "$copy" && mkdir -p "$copy"
  renamed=0
  for object in "${objects[@]}"; do
    target="$copy/$(basename "$(dirname "$object")")-$(basename "$object")"
    cp "$object" "$target"
    if llvm-nm --defined-only --extern-only --just-symbol-name "$target" | grep -qx "_$operation"; then
      llvm-objcopy --redefine-sym "_$operation=_planted_$operation" "$target"
      renamed=$((renamed + 1))
    fi
  done
  [ "$renamed" -eq 1 ] || fail "self-test: $renamed objects define $operation, not one"
  if said=$(check "$copy" 2>&1); then
    fail "self-test: the objects with $operation left undefined pass: $said"
  fi
  grep -q "that the Cocoa backend does not define" <<<"$said" && grep -qx "$operation" <<<"$said" ||
    fail "self-test: with $operation left undefined the check said: $said"
done
echo "cocoa-seam-symbols: self-test: each of ${planted[*]} left undefined is refused"
