#!/usr/bin/env bash
# Rewrites the measured parts of BENCHMARKS.md from a fresh measurement of the
# built benchmarks, leaving the rest of the file alone. Each measured part lies
# between a pair of markers:
#
#   <!-- measured:NAME -->
#   ...replaced...
#   <!-- /measured:NAME -->
#
#   bench/report.sh [BUILD_DIR]      (default: build)
#
# NAME is one of timings_calls, timings_guard (Google Benchmark), callgrind_calls,
# callgrind_guard (bench/callgrind.sh), entries (bench/entries.sh: each registered
# entry's own instructions and messages, and what start-up hands to the host) and
# entry_point (the disassembly of two entry-point wrappers of the built plugin).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
doc="$root/BENCHMARKS.md"
calls="$build/bench/bench_calls"
guard="$build/bench/bench_guard"
entries="$build/bench/bench_entries"
plugin="$build/plugin/WindowPlugin.so"
for file in "$calls" "$guard" "$entries" "$plugin" "$doc"; do
  [ -e "$file" ] || { echo "report.sh: $file is missing (build first: bash scripts/build.sh)" >&2; exit 1; }
done

# The module route's methods, as the built plugin registers them ("91 + 5"): the
# figure of this measurement, not one written here.
hostsim="$build/host/hostsim"
module_methods=$("$hostsim" inspect --host-version 2013.04 --json "$plugin" | python3 -c '
import json, sys
modules = json.load(sys.stdin)["modules"]
print(" + ".join(str(len(m["methods"])) for m in modules))')

parts=$(mktemp -d)
trap 'rm -rf "$parts"' EXIT

# What each path measures, by the names the benchmark programs give them.
label() {
  case "$1" in
    bare_message|BM_BareMessage) echo "bare message \`NSWindow_styleMask\`" ;;
    startup_class_extension_cold) echo "start-up, class-extension route (record version 10), cold: once, first in the process" ;;
    startup_class_extension) echo "start-up, class-extension route (record version 10), warm" ;;
    startup_module_cold) echo "start-up, module route (record version 13, $module_methods methods), cold: once, first in the process" ;;
    startup_module) echo "start-up, module route (record version 13, $module_methods methods), warm" ;;
    getter_GetWindowBounds) echo "getter \`GetWindowBoundsQVR\` through the registered pointer" ;;
    setter_IsResizable) echo "setter \`IsResizableQVR\` through the registered pointer" ;;
    window_lookup) echo "window lookup \`REALGetWindowHandleNSWindow\`" ;;
    NewNSStringPath_existing) echo "\`NewNSStringPath\`, existing file (first try)" ;;
    NewNSStringPath_missing) echo "\`NewNSStringPath\`, missing file (parent + name, form D)" ;;
    NSStringRBFile_existing) echo "\`NSStringRBFile\`, existing file (parent + stored name)" ;;
    NSStringRBFile_missing) echo "\`NSStringRBFile\`, missing file (parent + name, form D)" ;;
    BM_GuardedGetter|guarded) echo "guarded getter \`IsResizableQVR\` (guard, \`CocoaInit\`, lookup, message)" ;;
    BM_BareMessageWithPropertyRead|bare) echo "the same work bare: the host's property read and the message" ;;
    BM_FloorFrame|floor) echo "the same work in the floor frame (\`bench/floor/floor_frame.cpp\`)" ;;
    *) echo "$1" ;;
  esac
}

# Google Benchmark's CSV (name, iterations, real time, cpu time, unit) as a table
# of times and ratios to the row named by $2.
timings() {  # program baseline-name
  echo "| Path | Time | × bare message |"
  echo "|---|---:|---:|"
  "$1" --benchmark_format=csv 2>/dev/null | tr -d '"' | awk -F, -v base="$2" '
    NR > 1 && $5 != "" { name[++n] = $1; t[n] = $3; unit[n] = $5; if ($1 == base) b = $3 }
    END {
      for (i = 1; i <= n; ++i) {
        v = t[i]; u = unit[i]
        if (u == "ns" && v >= 1000) { v /= 1000; u = "µs" }
        printf "%s %.3g %s %.3g\n", name[i], v, u, t[i] / b
      }
    }' | while read -r name time unit ratio; do
      printf '| %s | %s %s | %s |\n' "$(label "$name")" "$time" "$unit" "$ratio"
    done
}

# bench/callgrind.sh's lines (path, Ir per call, ratio) as a table.
callgrind_table() {  # callgrind.sh output
  echo "| Path | Ir per call | × $2 |"
  echo "|---|---:|---:|"
  tail -n +2 "$1" | while read -r name ir ratio; do
    printf '| %s | %s | %s |\n' "$(label "$name")" "$ir" "$ratio"
  done
}

echo "report.sh: Google Benchmark timings" >&2
{
  echo "\`bench_calls\` (\`$(basename "$build")/bench/bench_calls\`):"
  echo
  timings "$calls" bare_message
} >"$parts/timings_calls"
{
  echo "\`bench_guard\`:"
  echo
  timings "$guard" BM_BareMessage
} >"$parts/timings_guard"

echo "report.sh: callgrind, bench_calls" >&2
bash "$root/bench/callgrind.sh" "$calls" 2000 >"$parts/calls.txt"
{
  echo "\`bash bench/callgrind.sh $(basename "$build")/bench/bench_calls 2000\` (2000 calls of each path; a cold"
  echo "start-up runs once, in a process of its own; the host keeps what start-up hands it):"
  echo
  callgrind_table "$parts/calls.txt" "bare message"
  awk 'NR > 1 { ir[$1] = $2 } END {
         printf "\nStart-up on the module route as a host pays it (once, cold, nothing freed): %.0f Ir; warm: %.0f Ir.\n",
           ir["startup_module_cold"], ir["startup_module"] }' "$parts/calls.txt"
} >"$parts/callgrind_calls"

echo "report.sh: callgrind, bench_guard" >&2
bash "$root/bench/callgrind.sh" "$guard" 20000 bare bare floor guarded >"$parts/guard.txt"
{
  echo "\`bash bench/callgrind.sh $(basename "$build")/bench/bench_guard 20000 bare bare floor guarded\` (20 000 calls):"
  echo
  callgrind_table "$parts/guard.txt" "the same work bare"
  awk 'NR > 1 { ir[$1] = $2 } END {
         guard = ir["guarded"] - ir["bare"]; floor = ir["floor"] - ir["bare"]
         printf "\nThe guard'"'"'s own cost (guarded minus bare): %.1f Ir per call; the floor frame'"'"'s (floor minus\n", guard
         printf "bare): %.1f Ir; the guard'"'"'s own cost is **%.3f** times the floor'"'"'s.\n", floor, guard / floor }' \
    "$parts/guard.txt"
} >"$parts/callgrind_guard"

echo "report.sh: callgrind, bench_entries" >&2
bash "$root/bench/entries.sh" "$entries" 200 >"$parts/entries.txt"
"$calls" --handed >"$parts/handed.txt"
{
  echo "\`bash bench/entries.sh $(basename "$build")/bench/bench_entries 200\` (200 calls of each entry, class-extension"
  echo "route) and \`$(basename "$build")/bench/bench_calls --handed\`:"
  echo
  echo "| Entry | Ir in \`WindowPlugin.so\` per call | messages sent per call | bytes handed to the host | blocks handed |"
  echo "|---|---:|---|---:|---:|"
  awk -F'\t' '
    FILENAME ~ /handed/ { split($0, f, " "); b[f[1]] = f[2]; k[f[1]] = f[3]; next }
    $1 ~ /^startup_/ {
      route = substr($1, 9); name = route == "module" ? "module route" : "class-extension route"
      printf "| start-up, %s (cold, once) | %s | %s | %s | %s |\n", name, $2, $3, b[route], k[route]
      next
    }
    {
      n = split($3, s, " "); list = ""
      if ($3 == "-") n = 0
      for (i = 1; i <= n; ++i) list = list (i > 1 ? " " : "") "`" s[i] "`"
      name = "`" $1 "`"
      if ($1 ~ / (get|set)$/) name = "`" substr($1, 1, length($1) - 4) "` " substr($1, length($1) - 2)
      printf "| %s | %s | %s | | |\n", name, $2, n == 0 ? "0" : n ": " list
    }' "$parts/handed.txt" "$parts/entries.txt"
  echo
  echo "A getter or setter row is named by its property (\"get\", \"set\"); a method row by its name."
} >"$parts/entries"

echo "report.sh: disassembly" >&2
wrapper() {  # function name -> its instructions as built
  objdump -d --no-show-raw-insn "$plugin" |
    awk -v f="<$1>:" '$2 == f { on = 1 } on && /^$/ { on = 0 } on' |
    sed -E 's/^ +[0-9a-f]+:\t//; /^\s*(lea +0x0\(%esi(,%eiz,1)?\),%esi|xchg +%ax,%ax|nop)$/d'
}
{
  echo "\`REALFSRefFromFolderItem\` and \`REALGetPropValueInt32\` as built (\`objdump -d --no-show-raw-insn\`):"
  echo
  echo '```'
  wrapper REALFSRefFromFolderItem
  echo
  wrapper REALGetPropValueInt32
  echo '```'
} >"$parts/entry_point"

# Each measured part in place of the old one, between its markers.
awk -v dir="$parts" '
  match($0, /^<!-- measured:[a-z_]+ -->$/) {
    name = substr($0, 15, length($0) - 18)
    print
    file = dir "/" name
    while ((getline line < file) > 0) print line
    close(file)
    skipping = 1
    next
  }
  /^<!-- \/measured:[a-z_]+ -->$/ { skipping = 0 }
  !skipping { print }
' "$doc" >"$parts/doc.md"
mv "$parts/doc.md" "$doc"
echo "report.sh: $doc rewritten" >&2
