# The sample blocks of README.md (each after a line "<!-- sample: SCRIPT ... -->")
# must be what scripts/readme.py writes now: the script, and what a statement of
# it prints in a run of the built plugin. After a change, `bash
# scripts/reference.sh` writes them anew.
find_program(PYTHON3_PROGRAM python3 REQUIRED)
add_test(NAME readme.current
         COMMAND ${PYTHON3_PROGRAM} ${PROJECT_SOURCE_DIR}/scripts/readme.py --check
                 $<TARGET_FILE:hostsim> $<TARGET_FILE:windowplugin>
                 ${PROJECT_SOURCE_DIR}/README.md)
