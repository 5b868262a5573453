# CTest registration of the tests of a program built on xaru::test_runner.
#
#   include(cmake/XaruRunnerTests.cmake)
#   add_executable(xaru_driver_selftest ...)
#   xaru_register_runner_tests(xaru_driver_selftest)
#
# xaru_register_runner_tests(<target>
#                            [TEST_PREFIX <prefix>]
#                            [PROPERTIES <name> <value>...]
#                            [DISCOVERY_TIMEOUT <seconds>])
#
# registers every test descriptor of the program <target> with CTest, as the CTest test
# <prefix><name> that runs `<program> --exact <name>`. The descriptors are read from the
# program's JSON listing (`--list --format json`, see platform/test_runner/REPORT_FORMATS.md)
# when CTest starts (ctest, ctest -N), and read again only after the program was rebuilt.
# Each test gets:
#   - DISABLED TRUE when the descriptor is ignored, so CTest shows it as disabled;
#   - LABELS with the test's kind: unit, integration, documentation or unspecified;
#   - the PROPERTIES given here (values without semicolons).
# The descriptor's source location stands in a comment above the test in the generated file:
# CMake 3.25 has no test property for it (DEF_SOURCE_LINE, from 3.27, names where add_test was
# called and cannot be set).
#
# A program whose listing fails, or is not in a format version this file knows, stops CTest
# with an error that says why; a program not yet built registers one test,
# <target>_NOT_BUILT, which fails.

include_guard(GLOBAL)
# CTest reads this file with no policies set; the functions keep the ones set here (include
# gives this file a policy scope of its own, so the including project's stay as they are).
cmake_policy(VERSION 3.25)

set(_XARU_RUNNER_TESTS_FILE "${CMAKE_CURRENT_LIST_FILE}")

# The listing format versions this file reads.
set(_XARU_RUNNER_LISTING_VERSIONS 1)

function(xaru_register_runner_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "TEST_PREFIX;DISCOVERY_TIMEOUT" "PROPERTIES")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "xaru_register_runner_tests: unknown arguments: ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "xaru_register_runner_tests: ${target} is not a target")
  endif()
  if(NOT DEFINED ARG_DISCOVERY_TIMEOUT)
    set(ARG_DISCOVERY_TIMEOUT 60)
  endif()

  set(file_base "${CMAKE_CURRENT_BINARY_DIR}/${target}_runner_tests")
  set(tests_file "${file_base}.cmake")
  # Read by CTest: lists the program's tests into tests_file when the program is newer than
  # that file (or than this script), then registers them.
  string(CONCAT include_content
    "set(_xaru_program [==[$<TARGET_FILE:${target}>]==])\n"
    "set(_xaru_tests_file [==[${tests_file}]==])\n"
    "if(NOT EXISTS \"\${_xaru_program}\")\n"
    "  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])\n"
    "  return()\n"
    "endif()\n"
    "if(NOT EXISTS \"\${_xaru_tests_file}\"\n"
    "   OR NOT \"\${_xaru_tests_file}\" IS_NEWER_THAN \"\${_xaru_program}\"\n"
    "   OR NOT \"\${_xaru_tests_file}\" IS_NEWER_THAN [==[${_XARU_RUNNER_TESTS_FILE}]==])\n"
    "  include([==[${_XARU_RUNNER_TESTS_FILE}]==])\n"
    "  _xaru_write_runner_tests(\n"
    "    PROGRAM \"\${_xaru_program}\"\n"
    "    TESTS_FILE \"\${_xaru_tests_file}\"\n"
    "    TEST_PREFIX [==[${ARG_TEST_PREFIX}]==]\n"
    "    PROPERTIES [==[${ARG_PROPERTIES}]==]\n"
    "    DISCOVERY_TIMEOUT [==[${ARG_DISCOVERY_TIMEOUT}]==])\n"
    "endif()\n"
    "include(\"\${_xaru_tests_file}\")\n")
  file(GENERATE OUTPUT "${file_base}_include.cmake" CONTENT "${include_content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file_base}_include.cmake")
endfunction()

# `text` as a CMake bracket argument, with as many "=" as it takes that `text` cannot close.
function(_xaru_bracket_argument out text)
  set(equals "=")
  string(FIND "${text}" "]${equals}]" at)
  while(NOT at EQUAL -1)
    string(APPEND equals "=")
    string(FIND "${text}" "]${equals}]" at)
  endwhile()
  set(${out} "[${equals}[${text}]${equals}]" PARENT_SCOPE)
endfunction()

# At test time: runs the program's JSON listing and writes an add_test and a
# set_tests_properties call per listed test into TESTS_FILE.
function(_xaru_write_runner_tests)
  cmake_parse_arguments(ARG "" "PROGRAM;TESTS_FILE;TEST_PREFIX;DISCOVERY_TIMEOUT" "PROPERTIES" ${ARGN})
  execute_process(
    COMMAND "${ARG_PROGRAM}" --list --format json
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE status
    TIMEOUT ${ARG_DISCOVERY_TIMEOUT})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot list the tests of ${ARG_PROGRAM} (status ${status}):\n${errors}")
  endif()

  # One event a line. The listing's JSON escapes every control character inside its strings,
  # so a raw one never occurs in it: three of them stand in for the characters that would
  # otherwise split or join CMake list elements, and are put back in each line.
  string(ASCII 28 open_stand_in)
  string(ASCII 29 close_stand_in)
  string(ASCII 31 semicolon_stand_in)
  string(REPLACE ";" "${semicolon_stand_in}" listing "${listing}")
  string(REPLACE "[" "${open_stand_in}" listing "${listing}")
  string(REPLACE "]" "${close_stand_in}" listing "${listing}")
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")

  set(content "# Generated from the JSON listing of ${ARG_PROGRAM}; do not edit.\n")
  _xaru_bracket_argument(program "${ARG_PROGRAM}")
  set(listed 0)
  set(completed FALSE)
  set(index 0)
  foreach(line IN LISTS lines)
    string(REPLACE "${semicolon_stand_in}" ";" line "${line}")
    string(REPLACE "${open_stand_in}" "[" line "${line}")
    string(REPLACE "${close_stand_in}" "]" line "${line}")
    string(JSON type ERROR_VARIABLE json_error GET "${line}" type)
    if(json_error)
      message(FATAL_ERROR "the listing of ${ARG_PROGRAM} holds a line that is no event: ${line}")
    endif()
    string(JSON event GET "${line}" event)
    if(index EQUAL 0)
      string(JSON version ERROR_VARIABLE json_error GET "${line}" format_version)
      if(NOT type STREQUAL "suite" OR NOT event STREQUAL "discovery"
         OR NOT version IN_LIST _XARU_RUNNER_LISTING_VERSIONS)
        message(FATAL_ERROR "the listing of ${ARG_PROGRAM} does not start with a discovery "
                            "event of a known format version (${_XARU_RUNNER_LISTING_VERSIONS}): ${line}")
      endif()
    elseif(type STREQUAL "test" AND event STREQUAL "discovered")
      string(JSON name GET "${line}" name)
      string(JSON kind GET "${line}" kind)
      string(JSON ignore GET "${line}" ignore)
      string(JSON path GET "${line}" source_path)
      string(JSON start_line GET "${line}" start_line)
      string(JSON start_col GET "${line}" start_col)
      string(JSON end_line GET "${line}" end_line)
      string(JSON end_col GET "${line}" end_col)
      _xaru_bracket_argument(test_name "${ARG_TEST_PREFIX}${name}")
      _xaru_bracket_argument(exact_name "${name}")
      if(NOT path STREQUAL "")
        # A line feed in a path would end the comment early; it stays in the comment only.
        string(REPLACE "\n" " " path "${path}")
        string(APPEND content "# ${path}:${start_line}:${start_col}-${end_line}:${end_col}\n")
      endif()
      string(APPEND content "add_test(${test_name} ${program} --exact ${exact_name})\n")
      string(APPEND content "set_tests_properties(${test_name} PROPERTIES LABELS ${kind}")
      if(ignore STREQUAL "ON")
        string(APPEND content " DISABLED TRUE")
      endif()
      foreach(property IN LISTS ARG_PROPERTIES)
        _xaru_bracket_argument(property "${property}")
        string(APPEND content " ${property}")
      endforeach()
      string(APPEND content ")\n")
      math(EXPR listed "${listed} + 1")
    elseif(type STREQUAL "suite" AND event STREQUAL "completed")
      string(JSON count GET "${line}" tests)
      if(NOT count EQUAL listed)
        message(FATAL_ERROR "the listing of ${ARG_PROGRAM} names ${listed} tests but counts ${count}")
      endif()
      set(completed TRUE)
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  if(NOT completed)
    message(FATAL_ERROR "the listing of ${ARG_PROGRAM} ends before its completed event")
  endif()
  file(WRITE "${ARG_TESTS_FILE}" "${content}")
endfunction()
