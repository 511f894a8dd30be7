#!/usr/bin/env bash
# Sets up, builds and runs every test.
#
#   scripts/test.sh [--stages LIST]    LIST: some of build,fresh-root,macho,format,
#                                      planted,asan,valgrind,fuzz,gnustep,
#                                      comma-separated
#                                      (default: all of them)
#
# Stages, each of which fails the run when it fails:
#   1. setup, the -Werror build in build/ and its ctest run;
#   1a. the README's two commands on a fresh Debian 12 root made with debootstrap
#      (scripts/fresh-root.sh); skipped when FRESH_ROOT_INNER=1, which that stage
#      sets for its own run of this script inside the root;
#   1b. every unit of the Mac plugin compiled for i386 macOS and its Mach-O
#      objects checked (scripts/macho-check.sh);
#   1c. every source formatted as .clang-format says (scripts/format.sh --check);
#   1d. the planted faults: each fault of tests/planted-faults.txt, planted in a
#      copy of the built tree, makes its check fail (scripts/planted-faults.sh);
#   2. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer
#      (build-asan/);
#   3. the host-level test programs once under valgrind memcheck;
#   4. every fuzz target for a short bounded time (FUZZ_SECONDS, default 20 each);
#   5. the GNUstep backend, when scripts/gnustep-ci.sh is there.
#
# JOBS=N (or CMAKE_BUILD_PARALLEL_LEVEL) sets the number of parallel build and
# test jobs; the default is one per core.
# The timings of the stages are printed at the end, followed by the ctest summary.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
all_stages=build,fresh-root,macho,format,planted,asan,valgrind,fuzz,gnustep
stages=$all_stages
case "${1:-}" in
  --stages) stages=${2:?--stages needs a list}; shift 2 ;;
  "") ;;
  *) echo "usage: scripts/test.sh [--stages LIST], LIST some of $all_stages" >&2; exit 2 ;;
esac
for s in ${stages//,/ }; do
  [[ ",$all_stages," == *",$s,"* ]] || { echo "test.sh: no stage '$s' (stages: $all_stages)" >&2; exit 2; }
done
wanted() { [[ ",$stages," == *",$1,"* ]]; }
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

. "$root/scripts/jobs.sh"
# ---- 1. build and tests -------------------------------------------------------
if wanted build; then
  begin_stage "build and tests"
  bash "$root/scripts/setup.sh"
  bash "$root/scripts/build.sh"
  ctest --test-dir "$root/build" --output-on-failure -j"$jobs" | tee "$logs/ctest.log"
  end_stage "build and tests"
fi

# ---- 1a. the README's commands on a fresh root --------------------------------
if wanted fresh-root; then
  if [ "${FRESH_ROOT_INNER:-}" = 1 ]; then
    printf '\n==== stage: fresh root: skipped, this run is inside one ====\n'
    timings+=("$(printf '%-28s %6s  (FRESH_ROOT_INNER=1)' "fresh root" skipped)")
  else
    begin_stage "fresh root"
    bash "$root/scripts/fresh-root.sh"
    end_stage "fresh root"
  fi
fi

# ---- 1b. Mach-O i386 ------------------------------------------------------------
if wanted macho; then
  begin_stage "mach-o i386 check"
  bash "$root/scripts/macho-check.sh"
  end_stage "mach-o i386 check"
fi

# ---- 1c. format ---------------------------------------------------------------
if wanted format; then
  begin_stage "format check"
  bash "$root/scripts/format.sh" --check
  end_stage "format check"
fi

# ---- 1d. planted faults -------------------------------------------------------
if wanted planted; then
  begin_stage "planted faults"
  bash "$root/scripts/planted-faults.sh"
  end_stage "planted faults"
fi

# ---- 2. sanitizers ------------------------------------------------------------
# LeakSanitizer works for i386 here. What start-up hands to the host stays
# reachable from the host's registration records; the suppressions cover only
# the plugin libraries a test has unloaded again, whose start-up blocks the host
# has let go with them.
if wanted asan; then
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
fi

# ---- 3. valgrind --------------------------------------------------------------
if wanted valgrind; then
  begin_stage "valgrind memcheck"
  bash "$root/scripts/valgrind-tests.sh" "$root/build"
  end_stage "valgrind memcheck"
fi

# ---- 4. fuzzing ---------------------------------------------------------------
if wanted fuzz; then
  begin_stage "fuzz targets"
  bash "$root/fuzz/run.sh" "${FUZZ_SECONDS:-20}"
  end_stage "fuzz targets"
fi

# ---- 5. GNUstep ---------------------------------------------------------------
if wanted gnustep && [ -f "$root/scripts/gnustep-ci.sh" ]; then
  begin_stage "gnustep backend"
  bash "$root/scripts/gnustep-ci.sh"
  end_stage "gnustep backend"
fi

print_timings
if [ -f "$logs/ctest-asan.log" ]; then
  printf '\nsanitizer build: %s\n' "$(grep -E 'tests passed' "$logs/ctest-asan.log" | tail -1)"
fi
if [ -f "$logs/ctest.log" ]; then grep -E 'tests passed' "$logs/ctest.log" | tail -1; fi
