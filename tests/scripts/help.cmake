# Each hostsim command's --help must be the text of its page: host/run_help.h is
# written from docs/script-language.md and host/inspect_help.h from
# docs/inspect.md by scripts/help_text.py, and this test fails when a help and
# its page differ (the page changed and the header was not written anew, or the
# command prints something else).
find_program(PYTHON3_PROGRAM python3 REQUIRED)
add_test(NAME help.current
         COMMAND ${PYTHON3_PROGRAM} ${PROJECT_SOURCE_DIR}/scripts/help_text.py --check
                 $<TARGET_FILE:hostsim> run ${PROJECT_SOURCE_DIR}/docs/script-language.md
                 inspect ${PROJECT_SOURCE_DIR}/docs/inspect.md)
