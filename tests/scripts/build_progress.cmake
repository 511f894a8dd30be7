# scripts/build-progress.sh, the progress line of scripts/build.sh, on a made-up
# build output with and without a terminal (tests/scripts/build_progress_test.sh).
add_test(NAME build.progress
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/build_progress_test.sh ${PROJECT_SOURCE_DIR})
