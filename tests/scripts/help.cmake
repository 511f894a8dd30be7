# hostsim run --help must be the text of docs/script-language.md: host/run_help.h
# is written from the page by scripts/help_text.py, and this test fails when the
# two differ (the page changed and the header was not written anew, or run.cpp
# prints something else).
find_program(PYTHON3_PROGRAM python3 REQUIRED)
add_test(NAME help.current
         COMMAND ${PYTHON3_PROGRAM} ${PROJECT_SOURCE_DIR}/scripts/help_text.py --check
                 $<TARGET_FILE:hostsim> ${PROJECT_SOURCE_DIR}/docs/script-language.md)
