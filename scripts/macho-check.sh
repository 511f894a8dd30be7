#!/usr/bin/env bash
# Compiles every unit of the Mac plugin, as the CMakeLists' Apple branch has them
# (the system's object library and the Cocoa backend's units), with Debian's clang
# for i386-apple-macosx10.7, C++17, the fragile Objective-C runtime and -Werror,
# into Mach-O objects under build-macho/ (or $MACHO_BUILD_DIR), and checks them for
# what a Mac's linker and loader would refuse:
#   - every object is a Mach-O i386 object (the record types' size and offset
#     assertions hold under the Darwin ABI, or the units would not compile);
#   - their imports (undefined symbols that no object defines) are each a line of
#     scripts/macho-imports.txt, exact names grouped by where they come from;
#   - the exception frame's object imports the runtime's frame functions and
#     catch test, and has the landing pad (the unwinder's resume and the C
#     personality, from -fexceptions) that takes its frame off the thread's list
#     when a C++ exception passes through it;
#   - no external symbol is defined in two objects (weak definitions aside);
#   - every name of plugin/exports.list is defined, in __TEXT, of default
#     visibility, and no other symbol, strong or weak, has default visibility;
#   - no absolute relocation in __TEXT, code the loader would have to rebase.
# libc++ features newer than the deployment target do not compile
# (cmake/macho-i386.cmake). Prints one summary line. Nothing is linked: Debian's
# Mach-O linker (ld64.lld) does not support i386, so the link happens on a Mac.
#
#   macho-check.sh              build and check the plugin's objects
#   macho-check.sh --self-test  the same, then each unit of tests/macho/ planted
#                               beside them must make the check fail with its own
#                               message
#   macho-check.sh --check-objects OBJECT...
#                               only the check of the objects given, against the
#                               lists in $MACHO_CHECK_EXPORTS and $MACHO_CHECK_IMPORTS
#                               and the headers under $MACHO_CHECK_HEADERS
#                               (the self-test runs each case so, as a run of its own)
# Every failure says why: a fault found, a step that failed, or, should a command
# stop the script under set -e, the command that did.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${MACHO_BUILD_DIR:-$root/build-macho}
mkdir -p "$out" && out=$(cd "$out" && pwd)
imports_list=${MACHO_CHECK_IMPORTS:-$root/scripts/macho-imports.txt}
exports_list=${MACHO_CHECK_EXPORTS:-$root/plugin/exports.list}
headers=${MACHO_CHECK_HEADERS:-$root/cmake/macos/include}
# The build's jobs: JOBS as scripts/jobs.sh reads it; unset, one per core, at most 8.
. "$root/scripts/jobs.sh"
[ -n "${JOBS:-}${CMAKE_BUILD_PARALLEL_LEVEL:-}" ] || [ "$jobs" -le 8 ] || jobs=8

said=0
fail() {
  echo "macho-check: $*" >&2
  said=1
  exit 1
}
trap 'status=$?; [ "$status" -eq 0 ] || [ "$said" -eq 1 ] ||
  echo "macho-check: stopped (exit $status) by: $BASH_COMMAND" >&2' EXIT
for tool in clang clang++ llvm-nm llvm-readobj llvm-objdump python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done
[ -d /usr/lib/llvm-14/include/c++/v1 ] || fail "libc++ headers are missing (libc++-14-dev)"

# ---- the list of imports --------------------------------------------------------
# "NAME GROUP" for each name of the list, and for each line that is not one exact
# name in a group, or a name listed before, "!KIND LIST:LINE: TEXT" (KIND pattern,
# group or twice).
read_imports_list() {
  awk -v list="${imports_list#"$root"/}" '
    /^## / { group = $0; sub(/^## [^:]*: */, "", group); next }
    /^#/ || /^[ \t]*$/ { next }
    !/^[A-Za-z_.$][A-Za-z0-9_.$]*$/ { printf "!pattern %s:%d: %s\n", list, NR, $0; next }
    group == "" { printf "!group %s:%d: %s\n", list, NR, $0; next }
    $0 in first { printf "!twice %s:%d: %s (first on line %d)\n", list, NR, $0, first[$0]; next }
    { first[$0] = NR; print $0, group }' "$imports_list"
}

# Each name of a header's group must be declared by that header, outside its
# comments: a function or variable as NAME followed by "(", ";" or "[", a class by
# the class macros. One line for each name that is not: "undeclared NAME HEADER",
# "longer NAME HEADER DECLARED" when the header declares only longer names that end
# in it, or "comment NAME HEADER" when only a comment of the header mentions it.
check_headers() {
  local name group file word bare longer
  while read -r name group; do
    case $group in *.h) ;; *) continue ;; esac
    file=$headers/$group
    [ -f "$file" ] || { echo "undeclared $name $group (not a header under cmake/macos/include)"; continue; }
    bare=""
    case $name in
      .objc_class_name_*) word="MACOS_CLASS(_ROOT)?\\(${name#.objc_class_name_}[,)]" ;;
      _*) bare=${name#_} word="(^|[^A-Za-z0-9_])$bare *[(;[]" ;;
      *) word='^$' ;;
    esac
    grep -v '^ *//' "$file" | grep -qE -- "$word" && continue
    longer=""
    [ -z "$bare" ] || longer=$(grep -v '^ *//' "$file" | grep -oE -- "[A-Za-z0-9_]+$bare *[(;[]" |
      sed 's/ *[(;[]$//' | sort -u | paste -sd' ' || true)
    if [ -n "$longer" ]; then
      echo "longer $name $group $longer"
    elif grep '^ *//' "$file" | grep -qE -- "$word"; then
      echo "comment $name $group"
    else
      echo "undeclared $name $group"
    fi
  done
}

# ---- the build --------------------------------------------------------------------
build() {
  mkdir -p "$out"
  cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/macho-i386.cmake" \
    -DWARNINGS_AS_ERRORS=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$out/build.log" 2>&1 ||
    { cat "$out/build.log" >&2; fail "configure failed"; }
  cmake --build "$out" -j"$jobs" --target windowsystem platformcocoa >>"$out/build.log" 2>&1 ||
    { grep -E 'error|warning' "$out/build.log" >&2 || cat "$out/build.log" >&2; fail "compile failed"; }
  # The objects of the two targets, as the build lists them.
  mapfile -t objects < <(sed -n 's/^ *"[^"]*" "\([^"]*\.o\)" .*/\1/p' \
    "$out"/plugin/CMakeFiles/windowsystem.dir/DependInfo.cmake \
    "$out"/platform/CMakeFiles/platformcocoa.dir/DependInfo.cmake | sed "s|^|$out/|")
  [ ${#objects[@]} -gt 0 ] || fail "no objects listed by the build"
  local object
  for object in "${objects[@]}"; do [ -f "$object" ] || fail "missing object $object"; done
}

# ---- the check of a set of objects ----------------------------------------------------
# Every fault found is one line "macho-check: ..." (with its details on the lines
# after it) on stderr; the check fails when there is any.
faults=0
fault() {
  echo "macho-check: $*" >&2
  faults=$((faults + 1))
  said=1
}

# "OBJECT SEGMENT,SECTION KIND NAME" for each symbol an object defines, KIND being
# default, hidden, weak-default or weak-hidden (llvm-nm -m: "external" is default
# visibility, "private external" hidden).
defined_symbols() {
  local object
  for object in "$@"; do
    llvm-nm -m --defined-only --extern-only "$object" | awk -v o="$object" '
      { name = $NF; sect = $2; gsub(/[()]/, "", sect)
        kind = ($0 ~ / private external /) ? "hidden" : "default"
        if ($0 ~ / weak /) kind = "weak-" kind
        print o, sect, kind, name }'
  done
}

check_objects() {
  local objects=("$@") object header format
  faults=0
  for object in "${objects[@]}"; do
    header=$(llvm-readobj --file-headers "$object")
    grep -q '^Format: Mach-O 32-bit i386$' <<<"$header" && grep -q '^Arch: i386$' <<<"$header" ||
      {
        format=$(sed -n 's/^Format: //p' <<<"$header")
        fault "not a Mach-O i386 object: ${object#"$out"/} (${format:-unknown format})"
      }
  done

  local symbols defined undefined imports
  symbols=$(defined_symbols "${objects[@]}")
  defined=$(awk '{print $4}' <<<"$symbols" | sort -u)
  undefined=$(llvm-nm --undefined-only --just-symbol-name "${objects[@]}" | grep -v ':$' | grep . | sort -u || true)
  imports=$(comm -23 <(echo "$undefined") <(echo "$defined") | grep . || true)

  # Imports: each an exact line of the list; a longer name that holds a listed one
  # is told apart, since a pattern or a prefix would have let it through.
  local read listed unknown longer headers_said bad
  local list_name=${imports_list#"$root"/}
  read=$(read_imports_list)
  listed=$(grep -v '^!' <<<"$read" || true)
  bad=$(sed -n 's/^!pattern //p' <<<"$read")
  [ -z "$bad" ] || fault "$list_name holds lines that are not exact names:
$bad"
  bad=$(sed -n 's/^!group //p' <<<"$read")
  [ -z "$bad" ] || fault "$list_name holds names in no group:
$bad"
  bad=$(sed -n 's/^!twice //p' <<<"$read")
  [ -z "$bad" ] || fault "$list_name names a symbol twice:
$bad"
  headers_said=$(check_headers <<<"$listed")
  bad=$(awk -v h="${headers#"$root"/}" '$1 == "undeclared" { rest = ""; for (i = 4; i <= NF; i++) rest = rest " " $i
    print $2 " is not declared by " h "/" $3 rest }' <<<"$headers_said")
  [ -z "$bad" ] || fault "names of $list_name that their group's header does not declare:
$bad"
  bad=$(awk -v h="${headers#"$root"/}" '$1 == "longer" {d = $4; for (i = 5; i <= NF; i++) d = d ", " $i
    print $2 " (" h "/" $3 " declares only " d ")"}' <<<"$headers_said")
  [ -z "$bad" ] || fault "names of $list_name whose header declares only longer names ending in them:
$bad"
  bad=$(awk -v h="${headers#"$root"/}" '$1 == "comment" {
    print $2 " (named by a comment of " h "/" $3 ")" }' <<<"$headers_said")
  [ -z "$bad" ] || fault "names of $list_name that their group's header mentions only in a comment:
$bad"
  unknown=$(comm -23 <(echo "$imports") <(awk '{print $1}' <<<"$listed" | sort -u) | grep . || true)
  if [ -n "$unknown" ]; then
    # The longest listed name each unknown import holds, if any.
    longer=$(awk 'NR == FNR { if ($1 != "") listed[$1]; next }
      { best = ""; for (p in listed) if (index($0, p) && length(p) > length(best)) best = p
        if (best != "") print $0 " (holds the listed " best ")" }' <(echo "$listed") <(echo "$unknown"))
    [ -z "$longer" ] || fault "imports that are longer names than a listed one, which the list does not provide (it holds exact names):
$longer"
    unknown=$(grep -vxF -f <(sed 's/ (holds.*//' <<<"$longer" | grep . || echo ' ') <<<"$unknown" || true)
    [ -z "$unknown" ] || fault "imports that are not in $list_name (what macOS provides to the plugin):
$unknown"
  fi

  local frame frame_imports missing=""
  frame=$(printf '%s\n' "${objects[@]}" | grep '/exception_frame\.m\.o$' || true)
  if [ -z "$frame" ]; then
    fault "no exception frame object (exception_frame.m.o)"
  else
    frame_imports=$(llvm-nm --undefined-only --just-symbol-name "$frame")
    for name in _objc_exception_try_enter __setjmp _objc_exception_extract _objc_exception_try_exit; do
      grep -qx -- "$name" <<<"$frame_imports" || missing+=" $name"
    done
    if [ -n "$missing" ]; then
      fault "the exception frame does not import the runtime's frame functions:$missing"
    else
      for name in __Unwind_Resume ___gcc_personality_v0; do
        grep -qx -- "$name" <<<"$frame_imports" || missing+=" $name"
      done
      [ -z "$missing" ] || fault "the exception frame has no landing pad (it needs -fexceptions):$missing"
    fi
    grep -qx -- _objc_exception_match <<<"$frame_imports" ||
      fault "the exception frame does not import the runtime's catch test: _objc_exception_match"
  fi

  # The linker's view: a strong definition in two objects is a duplicate symbol.
  local twice
  twice=$(awk '$3 !~ /^weak/ {print $4, $1}' <<<"$symbols" | sort | awk '
    $1 == last { objs = objs ", " $2; n++; next }
    { if (n > 1) print last " (" objs ")"; last = $1; objs = $2; n = 1 }
    END { if (n > 1) print last " (" objs ")" }' | sed "s|$out/||g")
  [ -z "$twice" ] || fault "external symbols defined in two objects:
$twice"

  # The export list: its names defined in __TEXT with default visibility, and no
  # other symbol of default visibility, strong or weak (the loader exports a weak
  # definition as it does a strong one).
  local exports undefined_exports="" outside="" hidden="" entry extra
  exports=$(grep -vE '^[ \t]*(#|$)' "$exports_list" | sort -u)
  for name in $exports; do
    entry=$(awk -v n="$name" '$4 == n' <<<"$symbols")
    if [ -z "$entry" ]; then
      undefined_exports+=" $name"
      continue
    fi
    awk '$2 !~ /^__TEXT,/ {exit 1}' <<<"$entry" || outside+=" $name ($(awk '{print $2}' <<<"$entry" | sort -u | paste -sd' '))"
    awk '$3 !~ /default$/ {exit 1}' <<<"$entry" || hidden+=" $name"
  done
  [ -z "$undefined_exports" ] || fault "names of ${exports_list#"$root"/} that no object defines:$undefined_exports"
  [ -z "$outside" ] || fault "names of ${exports_list#"$root"/} defined outside __TEXT:$outside"
  [ -z "$hidden" ] || fault "names of ${exports_list#"$root"/} not of default visibility:$hidden"
  extra=$(awk '$3 == "default" {print $4}' <<<"$symbols" | sort -u | comm -23 - <(echo "$exports"))
  [ -z "$extra" ] || fault "symbols of default visibility that ${exports_list#"$root"/} does not name:
$extra"
  extra=$(awk '$3 == "weak-default" {print $4}' <<<"$symbols" | sort -u | comm -23 - <(echo "$exports"))
  [ -z "$extra" ] || fault "weak definitions of default visibility that ${exports_list#"$root"/} does not name:
$extra"

  # Code the loader would rebase: a plain (GENERIC_RELOC_VANILLA) relocation that
  # is not PC-relative, in a section of __TEXT. Section differences (the PIC base's
  # LOCSDIF and SECTDIF) need no rebase.
  local absolute
  absolute=$(for object in "${objects[@]}"; do
    llvm-objdump --macho -r "$object" | awk -v o="${object#"$out"/}" '
      /^Relocation information/ { sect = $3; next }
      sect ~ /^\(__TEXT,/ && $2 == "False" && $5 == "VANILLA" {
        target = $7; for (i = 8; i <= NF; i++) target = target " " $i
        print o " " sect " at 0x" $1 " to " target }'
  done)
  [ -z "$absolute" ] || fault "absolute relocations in __TEXT, which the loader would have to rebase:
$absolute"

  [ "$faults" -eq 0 ] || return 1

  local per_group not_imported
  per_group=$(while read -r name group; do
    if grep -qxF -- "$name" <<<"$imports"; then echo "$group"; fi
  done <<<"$listed" | uniq -c | awk '{printf "%s%s %s", sep, $2, $1; sep = ", "}')
  not_imported=$(comm -13 <(echo "$imports") <(awk '{print $1}' <<<"$listed" | sort -u) | grep -c . || true)
  echo "macho-check: ${#objects[@]} Mach-O i386 objects; $(grep -c . <<<"$imports") imports, each listed" \
    "($per_group; $not_imported listed names not imported); no symbol defined twice;" \
    "$(paste -sd' ' <<<"$exports") in __TEXT and the only symbols of default visibility;" \
    "no absolute relocation in __TEXT"
}

if [ "${1:-}" = --check-objects ]; then
  shift
  check_objects "$@"
  exit 0
fi
build
check_objects "${objects[@]}"
[ "${1:-}" = --self-test ] || exit 0

# ---- the self-test ------------------------------------------------------------------
# Each planted unit of tests/macho/, compiled as the build compiles a unit of its
# language, goes beside the real objects (in place of the one it stands in for);
# the check, run as a run of its own (--check-objects), must then fail with
# exactly one fault, the case's own, and print the case's detail when it has one.
# A unit whose case is "compile" must instead fail to compile with the message,
# and compile without the availability overlay; units whose message is "passes"
# must pass. A list "*.list" stands in for plugin/exports.list; the lines of a list
# "*.txt" are added to scripts/macho-imports.txt, after its last line (before its
# first for a list "*.head.txt"). The headers are those of cmake/macos/include with
# the planted ones of tests/macho/include beside them. The case "two faults" checks
# the rule itself: two units of two faults, judged by the rule as if they were one
# case of the first fault's message, must be refused.
#   unit | extra flags | real object it replaces | list | message | detail
cases=(
  "visible.cpp|||exports.list|symbols of default visibility that plugin/exports.list does not name|__Z14PlantedVisiblev"
  "unlisted.cpp|||exports.list|imports that are not in scripts/macho-imports.txt|_planted_unlisted"
  "longer_name.cpp|||exports.list|imports that are longer names than a listed one|_objc_msgSendSuper (holds the listed _objc_msgSend)"
  "not_i386.cpp|x86_64||exports.list|not a Mach-O i386 object|"
  "exception_frame.m||exception_frame.m.o|exports.list|the exception frame does not import the runtime's frame functions|_objc_exception_try_enter __setjmp _objc_exception_extract _objc_exception_try_exit"
  "no_landing_pad/exception_frame.m|-fno-exceptions|exception_frame.m.o|exports.list|the exception frame has no landing pad|"
  "no_catch_test/exception_frame.m||exception_frame.m.o|exports.list|the exception frame does not import the runtime's catch test|"
  "twice.cpp|||exports.list|external symbols defined in two objects|"
  "|||exports-undefined.list|that no object defines|_PlantedUndefinedExport"
  "exported_data.cpp|||exported-data.list|defined outside __TEXT|"
  "absolute.cpp|-mdynamic-no-pic||exports.list|absolute relocations in __TEXT|"
  "newer_libcxx.cpp|compile||exports.list|is unavailable: introduced in macOS|"
  "|||pattern-line.txt|holds lines that are not exact names|"
  "|||undeclared.txt|that their group's header does not declare|_CFBundleGetMainBundle"
  "|||longer-declared.txt|whose header declares only longer names ending in them|headers/CoreFoundation/CoreFoundation.h declares only CFRelease)"
  "|||listed-twice.txt|names a symbol twice|_CFRelease (first on line"
  "|||no-group.head.txt|holds names in no group|_PlantedInNoGroup"
  "|||comment-only.txt|that their group's header mentions only in a comment|_PlantedInComment (named by a comment of"
  "weak_visible.cpp|||exports.list|weak definitions of default visibility that plugin/exports.list does not name|__Z18PlantedWeakVisiblev"
  "inline_one.cpp inline_two.cpp|||exports.list|passes|"
  "visible.cpp unlisted.cpp|||exports.list|two faults|"
)
planted=$root/tests/macho
# The build's own compile command for a unit of the language of $1.
compile_command() {
  local model
  case $1 in
    *.m) model=/platform/cocoa/exception_frame.m ;;
    *) model=/plugin/tables.cpp ;;
  esac
  python3 -c 'import json, sys
print(next(e["command"] for e in json.load(open(sys.argv[1])) if e["file"].endswith(sys.argv[2])))' \
    "$out/compile_commands.json" "$model" | sed 's/ -o [^ ]* -c [^ ]*$//'
}
compile_planted() { # unit flags object
  local command
  command=$(compile_command "$1")
  case $2 in
    x86_64) command=$(sed 's/--target=i386-/--target=x86_64-/; s/-arch i386/-arch x86_64/' <<<"$command") ;;
    no-overlay) command=${command//-isystem $out\/libcxx-availability/} ;;
    compile) ;;
    *) command+=" $2" ;;
  esac
  mkdir -p "$(dirname "$3")"
  (cd "$out" && eval "$command -o '$3' -c '$planted/$1'")
}

# The rule for a case: the check, run on its own with exit status $4 and its
# stderr in $3, failed with one fault alone, whose line holds $2, and printed $5.
# Says why not, and fails, otherwise.
judge() { # name message log status detail
  local found
  [ "$4" -ne 0 ] || { echo "the check passes with $1"; return 1; }
  found=$(grep '^macho-check: ' <<<"$3" || true)
  [ -n "$found" ] || { echo "with $1 the check fails (exit $4) without saying why"; return 1; }
  if [ "$(grep -c . <<<"$found")" -ne 1 ] || ! grep -qF -- "$2" <<<"$found"; then
    echo "with $1 the check should fail with \"$2\" alone, but says:
$3"
    return 1
  fi
  [ -z "$5" ] || grep -qF -- "$5" <<<"$3" || { echo "with $1 the check does not say \"$5\":
$3"; return 1; }
}

planted_headers=$out/planted/headers
rm -rf "$planted_headers" && mkdir -p "$planted_headers"
cp -r "$headers"/. "$planted"/include/. "$planted_headers"/
passed=0
headlines=()
for entry in "${cases[@]}"; do
  IFS='|' read -r unit flags replaces list message detail <<<"$entry"
  name=${unit:-$list}
  object=$out/planted/${name%%.*}/$unit.o
  if [ "$flags" = compile ]; then
    log=$(compile_planted "$unit" "$flags" "$object" 2>&1) && fail "self-test: $unit compiled"
    grep -qF -- "$message" <<<"$log" || fail "self-test: $unit failed to compile without \"$message\":
$log"
    compile_planted "$unit" no-overlay "$object" >/dev/null 2>&1 ||
      fail "self-test: $unit does not compile without the availability overlay either"
    echo "macho-check self-test: $unit fails to compile: $(grep -m1 -F -- "$message" <<<"$log" | sed 's/^[^ ]* //')"
    headlines+=("$message")
    passed=$((passed + 1))
    continue
  fi
  set=()
  for real in "${objects[@]}"; do
    [ -n "$replaces" ] && [[ $real == */"$replaces" ]] && continue
    set+=("$real")
  done
  [ -z "$replaces" ] || [ ${#set[@]} -lt ${#objects[@]} ] || fail "self-test: no real object $replaces"
  for one in $unit; do
    object=$out/planted/${name%%.*}/$one.o
    compile_planted "$one" "$flags" "$object" || fail "self-test: $one does not compile"
    set+=("$object")
  done
  exports=$root/plugin/exports.list imports=$root/scripts/macho-imports.txt
  case $list in
    exports.list) ;;
    *.list) exports=$planted/$list ;;
    *.head.txt) imports=$out/planted/$list && mkdir -p "$out/planted" &&
      cat "$planted/$list" "$root/scripts/macho-imports.txt" >"$imports" ;;
    *.txt) imports=$out/planted/$list && mkdir -p "$out/planted" &&
      cat "$root/scripts/macho-imports.txt" "$planted/$list" >"$imports" ;;
  esac
  status=0
  log=$(MACHO_CHECK_EXPORTS=$exports MACHO_CHECK_IMPORTS=$imports MACHO_CHECK_HEADERS=$planted_headers \
    MACHO_BUILD_DIR=$out \
    bash "$0" --check-objects "${set[@]}" 2>&1 >/dev/null) || status=$?
  case $message in
    passes)
      [ "$status" -eq 0 ] || fail "self-test: the check fails with $unit (exit $status):
$log"
      echo "macho-check self-test: $unit pass the check"
      ;;
    "two faults")
      # Judged as a case of the first unit's own fault, which is there.
      first=${cases[0]#*|*|*|*|} first=${first%%|*}
      why=$(judge "$name" "$first" "$log" "$status" "") &&
        fail "self-test: the rule let $name through, though the check says:
$log"
      echo "macho-check self-test: $name, two faults, are refused by the rule: $(head -1 <<<"$why")"
      ;;
    *)
      why=$(judge "$name" "$message" "$log" "$status" "$detail") || fail "self-test: $why"
      echo "macho-check self-test: $name fails the check: $(sed 's/^macho-check: //' <<<"$log" | paste -sd' ')"
      headlines+=("$message")
      passed=$((passed + 1))
      ;;
  esac
done
[ "$(printf '%s\n' "${headlines[@]}" | sort -u | grep -c .)" -eq "$passed" ] ||
  fail "self-test: two cases fail with the same message"
echo "macho-check self-test: each of the $passed planted cases fails with its own message; the real objects alone pass"
