# docs/pictures/*.svg must be what scripts/diagrams.py draws now: the coordinate
# space takes the overhang setup of docs/reference/descriptions.toml and the frame
# the built plugin constrains it to.
find_program(PYTHON3_PROGRAM python3 REQUIRED)
add_test(NAME diagrams.current
         COMMAND ${PYTHON3_PROGRAM} ${PROJECT_SOURCE_DIR}/scripts/diagrams.py --check
                 $<TARGET_FILE:hostsim> $<TARGET_FILE:windowplugin>
                 ${PROJECT_SOURCE_DIR}/docs/pictures)
