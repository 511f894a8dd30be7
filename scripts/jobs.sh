# Sourced by each script that builds or runs jobs side by side: the number of
# parallel jobs, from JOBS, else CMAKE_BUILD_PARALLEL_LEVEL, else the number of cores.
jobs=${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}}
case $jobs in
  '' | *[!0-9]* | 0) echo "JOBS must be a positive whole number, not '$jobs'" >&2; exit 2 ;;
esac
