#!/usr/bin/env bash
# Plants each fault of tests/planted-faults.txt, one at a time, in a scratch copy
# of the tree, and requires the check that guards against it to fail, saying the
# row's words. A check that would stay green with its fault in place, or a row
# that no longer fits the code, fails the stage, naming the row.
#
#   scripts/planted-faults.sh [--list] [ROW...]
#
#   --list   only check that every row's fault still applies (no build)
#   ROW...   only these rows (by name)
#
# The table holds one block per fault (its header says how to write one). The
# stage builds one tree once, in build-planted/p00 (or $PLANTED_DIR/p00): a copy
# of the tracked files and its build, kept between runs, so that a run builds
# only what changed. It then runs every row's check there, where each must pass.
# Each row gets a copy of that built tree (pNN, NN its worker; every path in it
# rewritten from p00 to pNN, the length kept, the times of the files kept), its
# fault applied, an incremental build, and its check, which must fail with the
# row's words. PLANTED_WORKERS rows (default 4) run side by side, each build
# with PLANTED_JOBS jobs (default: JOBS, as for build.sh, but at most 8 unless
# JOBS says so, shared among the rows: 2 each). The logs of the rows stay in
# build-planted/logs/ROW.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
table=$root/tests/planted-faults.txt
dir=${PLANTED_DIR:-$root/build-planted}
. "$root/scripts/jobs.sh"
[ -n "${JOBS:-}${CMAKE_BUILD_PARALLEL_LEVEL:-}" ] || [ "$jobs" -le 8 ] || jobs=8
base_jobs=$jobs
workers=${PLANTED_WORKERS:-4}
jobs=${PLANTED_JOBS:-$((base_jobs / workers > 0 ? base_jobs / workers : 1))}

say() { echo "planted-faults: $*"; }
fail() {
  echo "planted-faults: $*" >&2
  exit 1
}

list_only=0
if [ "${1:-}" = --list ]; then
  list_only=1
  shift
fi
wanted=("$@")

# ---- the table ------------------------------------------------------------------
# The table's rows, one a line, and a row's fault applied: scripts/planted_faults.py.
parse_table() { python3 "$root/scripts/planted_faults.py" table "$table"; }
apply_fault() { python3 "$root/scripts/planted_faults.py" apply "$@"; } # tree file find replace

table_rows=$(parse_table) || fail "the table $table is malformed"
rows=()
mapfile -t rows <<<"$table_rows"
[ ${#rows[@]} -gt 0 ] || fail "the table $table holds no row"
if [ ${#wanted[@]} -gt 0 ]; then
  chosen=()
  for name in "${wanted[@]}"; do
    found=0
    for row in "${rows[@]}"; do
      if [ "${row%%$'\x1e'*}" = "$name" ]; then
        chosen+=("$row")
        found=1
      fi
    done
    [ "$found" -eq 1 ] || fail "no row $name in the table"
  done
  rows=("${chosen[@]}")
fi

# ---- the base tree ----------------------------------------------------------------
mkdir -p "$dir"
dir=$(cd "$dir" && pwd -P)
base=$dir/p00
logs=$dir/logs
rm -rf "$logs" "$dir/claims" "$dir/results"
mkdir -p "$logs" "$dir/claims" "$dir/results" "$base"

# The tracked files (and new ones not ignored), copied where their content
# differs, so that what did not change keeps its time and is not rebuilt.
sync_base() { python3 "$root/scripts/planted_faults.py" sync "$root" "$base"; }

if [ "$list_only" -eq 1 ]; then
  sync_base
  bad=0
  for row in "${rows[@]}"; do
    IFS=$'\x1e' read -r name file find replace _ <<<"$row"
    scratch=$dir/list-check
    rm -rf "$scratch" && mkdir -p "$scratch/$(dirname "$file")"
    cp "$base/$file" "$scratch/$file" 2>/dev/null || true
    if why=$(apply_fault "$scratch" "$file" "$find" "$replace" 2>&1); then
      say "applies: $name"
    else
      echo "planted-faults: row $name: $why" >&2
      bad=1
    fi
  done
  rm -rf "$dir/list-check"
  [ "$bad" -eq 0 ] || fail "rows whose fault no longer applies"
  exit 0
fi

start=$SECONDS
sync_base
if ! { cmake -S "$base" -B "$base/build" -DWARNINGS_AS_ERRORS=ON -DBUILD_BENCHMARKS=OFF &&
  cmake --build "$base/build" -j"$base_jobs"; } >"$logs/base-build.log" 2>&1; then
  grep -E -A2 'error:|CMake Error' "$logs/base-build.log" | head -n 30 >&2 || true
  fail "the tree itself does not build (log $logs/base-build.log)"
fi
say "the tree built in $base in $((SECONDS - start)) s"

# Each row's check runs on the tree as it is and must pass there: a check that
# fails already proves nothing about its fault.
check_passes_on_base() {
  local regexes=() row check name
  for row in "${rows[@]}"; do
    IFS=$'\x1e' read -r name _ _ _ _ check _ <<<"$row"
    case $check in
      "ctest "*) regexes+=("${check#ctest }") ;;
    esac
  done
  if [ ${#regexes[@]} -gt 0 ]; then
    local joined
    joined=$(printf '%s|' "${regexes[@]}")
    ctest --test-dir "$base/build" -R "${joined%|}" -j"$base_jobs" --no-tests=error \
      --output-on-failure >"$logs/base-ctest.log" 2>&1 ||
      { tail -n 30 "$logs/base-ctest.log" >&2; fail "the rows' tests fail on the tree as it is (log $logs/base-ctest.log)"; }
  fi
  for row in "${rows[@]}"; do
    IFS=$'\x1e' read -r name _ _ _ _ check _ <<<"$row"
    case $check in
      "run "*)
        (cd "$base" && ROOT=$base BUILD=$base/build bash -c "${check#run }") >"$logs/base-$name.log" 2>&1 ||
          { tail -n 20 "$logs/base-$name.log" >&2; fail "row $name: its check fails on the tree as it is: ${check#run }"; }
        ;;
    esac
  done
}
check_start=$SECONDS
check_passes_on_base
say "every row's check passes on the tree as it is ($((SECONDS - check_start)) s)"

# ---- the rows -------------------------------------------------------------------
# A copy of the base for worker $1, every path in it rewritten: p00 and pNN have
# the same length, so the objects and programs that hold paths stay whole.
copy_base() { # slot
  local copy=$dir/p$1 files file
  rm -rf "$copy"
  cp -a --reflink=auto "$base" "$copy"
  mapfile -d '' -t files < <(grep -rlF --null -- "$base" "$copy" || true)
  [ ${#files[@]} -gt 0 ] || return 0
  BASE=$base COPY=$copy perl -0777 -pi -e 's/\Q$ENV{BASE}\E/$ENV{COPY}/g' -- "${files[@]}"
  for file in "${files[@]}"; do touch -r "$base${file#"$copy"}" "$file"; done
}

# Runs one row in the copy of worker $1; writes "ok SECONDS WORDS" or "FAILED REASON"
# to results/NAME and the row's log to logs/NAME.log.
run_row() { # slot row
  local slot=$1 name file find replace targets check words
  IFS=$'\x1e' read -r name file find replace targets check words <<<"$2"
  local copy=$dir/p$slot log=$logs/$name.log started=$SECONDS result=$dir/results/$name
  local out status why word
  {
    echo "== row $name: $file: \"$find\" -> \"$replace\"; check: $check"
    copy_base "$slot"
  } >"$log" 2>&1
  if ! why=$(apply_fault "$copy" "$file" "$find" "$replace" 2>&1); then
    echo "FAILED $why" >"$result"
    return
  fi
  local build_args=()
  for target in $targets; do build_args+=(--target "$target"); done
  status=0
  out=$(cmake --build "$copy/build" -j"$jobs" "${build_args[@]}" 2>&1) || status=$?
  echo "$out" >>"$log"
  if [ "$check" = build ]; then
    [ "$status" -ne 0 ] || { echo "FAILED the build passes with the fault" >"$result"; return; }
  else
    if [ "$status" -ne 0 ]; then
      echo "FAILED the fault does not build (its check is not the build): $(grep -m1 -E 'error' <<<"$out")" >"$result"
      return
    fi
    status=0
    case $check in
      "ctest "*)
        out=$(ctest --test-dir "$copy/build" -R "${check#ctest }" -j"$jobs" --no-tests=error \
          --output-on-failure 2>&1) || status=$?
        if grep -q 'No tests were found' <<<"$out"; then
          echo "FAILED its check names no test: ${check#ctest }" >"$result"
          echo "$out" >>"$log"
          return
        fi
        ;;
      "run "*)
        out=$(cd "$copy" && ROOT=$copy BUILD=$copy/build bash -c "${check#run }" 2>&1) || status=$?
        ;;
    esac
    echo "$out" >>"$log"
    [ "$status" -ne 0 ] || { echo "FAILED its check passes with the fault: $check" >"$result"; return; }
  fi
  # Words are looked for with every run of white space, line ends included, taken
  # as one blank: a tool may wrap a long message where a path's length says.
  local flat
  flat=$(tr '\n\t' '  ' <<<"$out" | tr -s ' ')
  while IFS= read -r -d $'\x1f' word; do
    word=$(tr '\t' ' ' <<<"$word" | tr -s ' ')
    grep -qF -- "$word" <<<"$flat" ||
      { echo "FAILED its check fails, but without \"$word\"" >"$result"; return; }
  done <<<"$words"$'\x1f'
  echo "ok $((SECONDS - started)) ${words//$'\x1f'/; }" >"$result"
  rm -rf "$copy"
}

worker() { # slot
  local row name
  for row in "${rows[@]}"; do
    name=${row%%$'\x1e'*}
    mkdir "$dir/claims/$name" 2>/dev/null || continue
    run_row "$1" "$row"
  done
  rm -rf "$dir/p$1"
}

rows_start=$SECONDS
pids=()
for ((w = 1; w <= workers; w++)); do
  worker "$(printf '%02d' "$w")" &
  pids+=($!)
done
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup INT TERM
for pid in "${pids[@]}"; do wait "$pid" || true; done

failed=0
for row in "${rows[@]}"; do
  name=${row%%$'\x1e'*}
  IFS=$'\x1e' read -r _ _ _ _ _ check _ <<<"$row"
  result=$(cat "$dir/results/$name" 2>/dev/null || echo "FAILED it did not run")
  case $result in
    ok\ *)
      read -r _ seconds words <<<"$result"
      say "caught: $name, by $check, in $seconds s ($words)"
      ;;
    *)
      echo "planted-faults: row $name: ${result#FAILED } (log $logs/$name.log)" >&2
      failed=$((failed + 1))
      ;;
  esac
done
[ "$failed" -eq 0 ] ||
  fail "$failed of ${#rows[@]} rows failed: each of their faults must make its check fail with its words"
say "each of the ${#rows[@]} planted faults made its check fail with its words (rows $((SECONDS - rows_start)) s, in all $((SECONDS - start)) s)"
