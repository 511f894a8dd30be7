# The tour's transcript (hostsim run --transcript examples/tour.hs): each output
# line after the statement and comment that produced it. Standard output, then
# standard error after a "[stderr]" line, then "[exit N]", must equal
# tour.transcript.expected on both main routes.
#
# Included by tests/CMakeLists.txt to register the tests; run with -P to check.
if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(
    COMMAND ${HOSTSIM} run --transcript --host-version ${HOST_VERSION} ${PLUGIN} ${SCRIPT}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  set(transcript "${out}")
  if(NOT err STREQUAL "")
    string(APPEND transcript "[stderr]\n${err}")
  endif()
  string(APPEND transcript "[exit ${status}]\n")
  file(READ ${EXPECTED} expected)
  if(NOT transcript STREQUAL expected)
    file(WRITE ${ACTUAL} "${transcript}")
    execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL})
    message(FATAL_ERROR "the tour's transcript on host version ${HOST_VERSION} differs from "
                        "${EXPECTED} (written to ${ACTUAL})")
  endif()
  return()
endif()

foreach(version 2012.5 2013.04)
  add_test(NAME script.tour-transcript.${version}
           COMMAND ${CMAKE_COMMAND}
                   -DHOSTSIM=$<TARGET_FILE:hostsim> -DPLUGIN=$<TARGET_FILE:windowplugin>
                   -DHOST_VERSION=${version} -DSCRIPT=${PROJECT_SOURCE_DIR}/examples/tour.hs
                   -DEXPECTED=${CMAKE_CURRENT_LIST_DIR}/tour.transcript.expected
                   -DACTUAL=${CMAKE_CURRENT_BINARY_DIR}/tour.transcript.${version}.actual
                   -P ${CMAKE_CURRENT_LIST_FILE})
endforeach()
