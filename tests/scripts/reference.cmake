# docs/reference.md must be what scripts/reference.py writes from the built
# plugin and docs/reference/descriptions.toml: the reference cannot drift from
# the code. After a change, `bash scripts/reference.sh` writes it anew.
#
# Included by tests/CMakeLists.txt to register the test; run with -P to check.
if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(
    COMMAND ${PYTHON} ${SOURCE_DIR}/scripts/reference.py ${HOSTSIM} ${PLUGIN}
            ${SOURCE_DIR}/docs/reference/descriptions.toml ${ACTUAL}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "scripts/reference.py failed (${status})")
  endif()
  file(READ ${SOURCE_DIR}/docs/reference.md expected)
  file(READ ${ACTUAL} actual)
  if(NOT actual STREQUAL expected)
    execute_process(COMMAND diff -u ${SOURCE_DIR}/docs/reference.md ${ACTUAL})
    message(FATAL_ERROR "docs/reference.md differs from what the plugin does now (written to "
                        "${ACTUAL}); run bash scripts/reference.sh and commit the result")
  endif()
  return()
endif()

find_program(PYTHON3_PROGRAM python3 REQUIRED)
add_test(NAME reference.current
         COMMAND ${CMAKE_COMMAND} -DPYTHON=${PYTHON3_PROGRAM}
                 -DHOSTSIM=$<TARGET_FILE:hostsim> -DPLUGIN=$<TARGET_FILE:windowplugin>
                 -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                 -DACTUAL=${CMAKE_CURRENT_BINARY_DIR}/reference.actual.md
                 -P ${CMAKE_CURRENT_LIST_FILE})
