# docs/reference.md must be what scripts/reference.py writes from the built
# plugin and docs/reference/descriptions.toml: the reference cannot drift from
# the code. After a change, `bash scripts/reference.sh` writes it anew.
#
# reference.generator holds the generator on its own: it writes the reference of
# a made-up plugin from tests/reference/fake_hostsim.py (hostsim's answers, in its
# formats) and tests/reference/descriptions.toml, which must equal
# tests/reference/reference.expected.md. The made-up plugin takes the branches
# today's plugin never takes (a host exception without an NSWindow, an entry that
# sends nothing, messages to the window and its screen in turn).
#
# reference.generator_refuses.* hold its refusals: the fake, told to answer what
# the generator must not write a reference from (FAKE_HOSTSIM_FAULT), must make it
# fail and say why.
#
# Included by tests/CMakeLists.txt to register the tests; run with -P to check
# one (HOSTSIM, PLUGIN, DESCRIPTIONS, EXPECTED, ACTUAL, and HINT for the message;
# or, for a refusal, REFUSAL: the words the generator must fail with).
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED REFUSAL)
  execute_process(
    COMMAND ${PYTHON} ${SOURCE_DIR}/scripts/reference.py ${HOSTSIM} ${PLUGIN} ${DESCRIPTIONS}
            ${ACTUAL}
    RESULT_VARIABLE status ERROR_VARIABLE error)
  if(status EQUAL 0)
    message(FATAL_ERROR "scripts/reference.py wrote a reference, though it should have refused: "
                        "${REFUSAL}")
  endif()
  string(FIND "${error}" "${REFUSAL}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "scripts/reference.py failed (${status}) without \"${REFUSAL}\":\n${error}")
  endif()
  message(STATUS "refused: ${error}")
  return()
endif()
if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(
    COMMAND ${PYTHON} ${SOURCE_DIR}/scripts/reference.py ${HOSTSIM} ${PLUGIN} ${DESCRIPTIONS}
            ${ACTUAL}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "scripts/reference.py failed (${status})")
  endif()
  file(READ ${EXPECTED} expected)
  file(READ ${ACTUAL} actual)
  if(NOT actual STREQUAL expected)
    execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL})
    message(FATAL_ERROR "${EXPECTED} differs from what scripts/reference.py writes now (written "
                        "to ${ACTUAL}); ${HINT}")
  endif()
  return()
endif()

find_program(PYTHON3_PROGRAM python3 REQUIRED)
add_test(NAME reference.current
         COMMAND ${CMAKE_COMMAND} -DPYTHON=${PYTHON3_PROGRAM}
                 -DHOSTSIM=$<TARGET_FILE:hostsim> -DPLUGIN=$<TARGET_FILE:windowplugin>
                 -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                 -DDESCRIPTIONS=${PROJECT_SOURCE_DIR}/docs/reference/descriptions.toml
                 -DEXPECTED=${PROJECT_SOURCE_DIR}/docs/reference.md
                 -DACTUAL=${CMAKE_CURRENT_BINARY_DIR}/reference.actual.md
                 "-DHINT=run bash scripts/reference.sh and commit the result"
                 -P ${CMAKE_CURRENT_LIST_FILE})
set(generator_hint "if the generator changed on purpose, write the file anew with python3 \
scripts/reference.py tests/reference/fake_hostsim.py made-up-plugin.so \
tests/reference/descriptions.toml tests/reference/reference.expected.md")
add_test(NAME reference.generator
         COMMAND ${CMAKE_COMMAND} -DPYTHON=${PYTHON3_PROGRAM}
                 -DHOSTSIM=${PROJECT_SOURCE_DIR}/tests/reference/fake_hostsim.py
                 -DPLUGIN=made-up-plugin.so -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                 -DDESCRIPTIONS=${PROJECT_SOURCE_DIR}/tests/reference/descriptions.toml
                 -DEXPECTED=${PROJECT_SOURCE_DIR}/tests/reference/reference.expected.md
                 -DACTUAL=${CMAKE_CURRENT_BINARY_DIR}/reference.generator.actual.md
                 "-DHINT=${generator_hint}"
                 -P ${CMAKE_CURRENT_LIST_FILE})

# fault of the fake | what the generator must say
set(reference_refusals
    "module-flags|FlagProbeQVR: module flags 0x00000024 are not the row's 0x00000004 with 0x10 added"
    "window-and-application|'print Window1.FrameProbeQVR' sends to a window and to the application"
    "short-system-log|FrameProbeQVR: the system log holds [] for 1 host exceptions")
foreach(refusal IN LISTS reference_refusals)
  string(REPLACE "|" ";" refusal "${refusal}")
  list(GET refusal 0 fault)
  list(GET refusal 1 words)
  add_test(NAME reference.generator_refuses.${fault}
           COMMAND ${CMAKE_COMMAND} -DPYTHON=${PYTHON3_PROGRAM}
                   -DHOSTSIM=${PROJECT_SOURCE_DIR}/tests/reference/fake_hostsim.py
                   -DPLUGIN=made-up-plugin.so -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                   -DDESCRIPTIONS=${PROJECT_SOURCE_DIR}/tests/reference/descriptions.toml
                   -DACTUAL=${CMAKE_CURRENT_BINARY_DIR}/reference.refused.${fault}.md
                   "-DREFUSAL=${words}" -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(reference.generator_refuses.${fault} PROPERTIES
                       ENVIRONMENT FAKE_HOSTSIM_FAULT=${fault})
endforeach()

# reference.example.NAME runs the example of the entry (or section) NAME as
# docs/reference.md shows it and fails, naming the entry, when a line answers
# otherwise than the reference says.
execute_process(
  COMMAND ${PYTHON3_PROGRAM} ${PROJECT_SOURCE_DIR}/scripts/reference.py --sections
          ${PROJECT_SOURCE_DIR}/docs/reference.md
  OUTPUT_VARIABLE reference_sections RESULT_VARIABLE reference_status)
if(NOT reference_status EQUAL 0)
  message(FATAL_ERROR "scripts/reference.py --sections failed on docs/reference.md")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/docs/reference.md ${PROJECT_SOURCE_DIR}/scripts/reference.py)
string(REPLACE "\n" ";" reference_sections "${reference_sections}")
foreach(section IN LISTS reference_sections)
  if(section STREQUAL "")
    continue()
  endif()
  string(REPLACE " " "-" test_name "${section}")
  add_test(NAME reference.example.${test_name}
           COMMAND ${PYTHON3_PROGRAM} ${PROJECT_SOURCE_DIR}/scripts/reference.py --check
                   $<TARGET_FILE:hostsim> $<TARGET_FILE:windowplugin>
                   ${PROJECT_SOURCE_DIR}/docs/reference.md ${section})
endforeach()
