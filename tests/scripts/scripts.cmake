# Scripted end-to-end checks: every NAME.hs here runs through `hostsim run` with
# the built plugin on each registration route, and its transcript (standard
# output, then standard error after a "[stderr]" line, then "[exit N]") must equal
# NAME.expected. The same script and the same transcript serve every route, since
# a program addresses the plugin's entries alike on all of them.
#
# The tour's transcript (hostsim run --transcript examples/tour.hs), each output
# line after the statement and comment that produced it, is checked the same way
# against tour.transcript.expected on both main routes.
#
# Included by tests/CMakeLists.txt to register the tests; run with -P to check
# one script (RUN_OPTIONS: more options for hostsim run), or with -DRECORD=1 to
# write its transcript as the expected file (scripts/record-transcripts.sh).
if(CMAKE_SCRIPT_MODE_FILE)
  separate_arguments(run_options UNIX_COMMAND "${RUN_OPTIONS}")
  execute_process(
    COMMAND ${HOSTSIM} run --timeout 60 ${run_options} --host-version ${HOST_VERSION} ${PLUGIN}
            ${SCRIPT}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  set(transcript "${out}")
  if(NOT err STREQUAL "")
    string(APPEND transcript "[stderr]\n${err}")
  endif()
  string(APPEND transcript "[exit ${status}]\n")
  # A script error (exit 2) stops the script where it stands: never a transcript
  # to expect, nor to record.
  if(status EQUAL 2)
    message(FATAL_ERROR "${SCRIPT} on host version ${HOST_VERSION} stopped at a script "
                        "error:\n${err}")
  endif()
  set(expected "")
  if(EXISTS ${EXPECTED})
    file(READ ${EXPECTED} expected)
  endif()
  if(RECORD)  # scripts/record-transcripts.sh: the transcript becomes the expected file
    if(NOT transcript STREQUAL expected)
      file(WRITE ${EXPECTED} "${transcript}")
      message("recorded ${EXPECTED}")
    endif()
    return()
  endif()
  if(NOT transcript STREQUAL expected)
    file(WRITE ${ACTUAL} "${transcript}")
    execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL})
    message(FATAL_ERROR "${SCRIPT} on host version ${HOST_VERSION}: the transcript differs "
                        "from ${EXPECTED} (written to ${ACTUAL})")
  endif()
  return()
endif()

# class-extension (2012.5), module (2013.04), and both with the legacy record
# layout: no host version at all, and one that is not a number.
set(SCRIPT_ROUTES "class:2012.5" "module:2013.04" "legacy-class:none" "legacy-module:nan")
file(GLOB SCRIPT_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.hs)
foreach(script ${SCRIPT_FILES})
  get_filename_component(name ${script} NAME_WE)
  foreach(route ${SCRIPT_ROUTES})
    string(REPLACE ":" ";" parts ${route})
    list(GET parts 0 routeName)
    list(GET parts 1 version)
    add_test(NAME script.${name}.${routeName}
             COMMAND ${CMAKE_COMMAND}
                     -DHOSTSIM=$<TARGET_FILE:hostsim> -DPLUGIN=$<TARGET_FILE:windowplugin>
                     -DHOST_VERSION=${version} -DSCRIPT=${script}
                     -DEXPECTED=${CMAKE_CURRENT_LIST_DIR}/${name}.expected
                     -DACTUAL=${CMAKE_CURRENT_BINARY_DIR}/${name}.${routeName}.actual
                     -P ${CMAKE_CURRENT_LIST_FILE})
  endforeach()
endforeach()

# The example tour runs to its end on both main routes.
foreach(version 2012.5 2013.04)
  add_test(NAME script.tour.${version}
           COMMAND $<TARGET_FILE:hostsim> run --timeout 60 --host-version ${version}
                   $<TARGET_FILE:windowplugin>
                   ${PROJECT_SOURCE_DIR}/examples/tour.hs)
endforeach()

# The tour's transcript on both main routes.
foreach(version 2012.5 2013.04)
  add_test(NAME script.tour-transcript.${version}
           COMMAND ${CMAKE_COMMAND}
                   -DHOSTSIM=$<TARGET_FILE:hostsim> -DPLUGIN=$<TARGET_FILE:windowplugin>
                   -DHOST_VERSION=${version} -DSCRIPT=${PROJECT_SOURCE_DIR}/examples/tour.hs
                   -DRUN_OPTIONS=--transcript
                   -DEXPECTED=${CMAKE_CURRENT_LIST_DIR}/tour.transcript.expected
                   -DACTUAL=${CMAKE_CURRENT_BINARY_DIR}/tour.transcript.${version}.actual
                   -P ${CMAKE_CURRENT_LIST_FILE})
endforeach()
