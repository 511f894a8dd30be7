#!/usr/bin/env bash
# Sets up, builds and runs every test.
#
# Stages, each of which fails the run when it fails:
#   1. setup, the -Werror build in build/ and its ctest run;
#   1b. every unit of the Mac plugin compiled for i386 macOS and its Mach-O
#      objects checked (scripts/macho-check.sh);
#   1c. every source formatted as .clang-format says (scripts/format.sh --check);
#   2. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer
#      (build-asan/);
#   3. the host-level test programs once under valgrind memcheck;
#   4. every fuzz target for a short bounded time (FUZZ_SECONDS, default 20 each);
#   5. the GNUstep backend, when scripts/gnustep-ci.sh is there.
# The timings of the stages are printed at the end, followed by the ctest summary.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
logs=$(mktemp -d)

timings=()
stage_start=0
stage_name=""
begin_stage() {
  stage_start=$SECONDS
  stage_name=$1
  printf '\n==== stage: %s ====\n' "$1"
}
end_stage() {
  timings+=("$(printf '%-28s %5ds' "$1" $((SECONDS - stage_start)))")
}
print_timings() {
  printf '\n==== stage timings ====\n'
  printf '%s\n' "${timings[@]}"
}
finish() {
  local rc=$?
  if [ "$rc" -ne 0 ]; then
    timings+=("$(printf '%-28s %5ds  FAILED' "$stage_name" $((SECONDS - stage_start)))")
    print_timings
  fi
  rm -rf "$logs"
  exit "$rc"
}
trap finish EXIT

# ---- 1. build and tests -------------------------------------------------------
begin_stage "build and tests"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$root/build" --output-on-failure -j"$jobs" | tee "$logs/ctest.log"
end_stage "build and tests"

# ---- 1b. Mach-O i386 ------------------------------------------------------------
begin_stage "mach-o i386 check"
bash "$root/scripts/macho-check.sh"
end_stage "mach-o i386 check"

# ---- 1c. format ---------------------------------------------------------------
begin_stage "format check"
bash "$root/scripts/format.sh" --check
end_stage "format check"

# ---- 2. sanitizers ------------------------------------------------------------
# LeakSanitizer works for i386 here. What start-up hands to the host stays
# reachable from the host's registration records; the suppressions cover only
# the plugin libraries a test has unloaded again, whose start-up blocks the host
# has let go with them.
begin_stage "asan+ubsan tests"
# GCC's -Wmaybe-uninitialized is not reliable under -fsanitize=address (its own
# manual says so): it reports the library's std::function inside std::regex. The
# plain build above keeps the warning as an error.
BUILD_DIR="$root/build-asan" bash "$root/scripts/build.sh" \
  -DENABLE_SANITIZERS=ON -DBUILD_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="-m32 -msse2 -mfpmath=sse -Wno-maybe-uninitialized"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs" | tee "$logs/ctest-asan.log"
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
end_stage "asan+ubsan tests"

# ---- 3. valgrind --------------------------------------------------------------
begin_stage "valgrind memcheck"
bash "$root/scripts/valgrind-tests.sh" "$root/build"
end_stage "valgrind memcheck"

# ---- 4. fuzzing ---------------------------------------------------------------
begin_stage "fuzz targets"
bash "$root/fuzz/run.sh" "${FUZZ_SECONDS:-20}"
end_stage "fuzz targets"

# ---- 5. GNUstep ---------------------------------------------------------------
if [ -f "$root/scripts/gnustep-ci.sh" ]; then
  begin_stage "gnustep backend"
  bash "$root/scripts/gnustep-ci.sh"
  end_stage "gnustep backend"
fi

print_timings
printf '\nsanitizer build: %s\n' "$(grep -E 'tests passed' "$logs/ctest-asan.log" | tail -1)"
grep -E 'tests passed' "$logs/ctest.log" | tail -1
