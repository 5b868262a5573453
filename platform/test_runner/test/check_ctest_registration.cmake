# Checks xaru_register_runner_tests on the runner's test programs, through the project in
# ctest_registration/: what `ctest -N` lists, the command, labels and properties of every
# registered test, and which of them pass, fail or are not run under `ctest`.
#
#   cmake -D RUNNER_PROGRAM=... -D FORMS_PROGRAM=... -D MODULE=.../XaruRunnerTests.cmake
#         -D WORK_DIR=... -P check_ctest_registration.cmake

foreach(required RUNNER_PROGRAM FORMS_PROGRAM MODULE WORK_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "${required} is not set")
  endif()
endforeach()

set(failures "")
macro(expect condition_text)
  if(NOT (${ARGN}))
    string(APPEND failures "  ${condition_text}\n")
  endif()
endmacro()

# name|kind|outcome (pass, fail, disabled) of every descriptor, in name order.
set(runner_tests
  "doc::passes|documentation|pass"
  "integration::passes|integration|pass"
  "tests::compile_fail|unit|pass"
  "tests::compile_fail_and_no_run|unit|pass"
  "tests::fails_check|unit|fail"
  "tests::fails_outcome_check|unit|fail"
  "tests::ignored|unit|disabled"
  "tests::ignored_with_message|unit|disabled"
  "tests::no_run|unit|pass"
  "tests::passes|unit|pass"
  "tests::passes_outcome_check|unit|pass"
  "tests::returns_failure_text|unit|fail"
  "tests::should_stop|unit|pass"
  "tests::should_stop_but_returns|unit|fail"
  "tests::should_stop_but_returns_no_path|unit|fail"
  "tests::should_stop_with_other_text|unit|fail"
  "tests::should_stop_with_text|unit|pass"
  "tests::throws|unit|fail"
  "tests::throws_no_exception_type|unit|fail"
  "unspecified::passes|unspecified|pass")
set(forms_tests
  "forms::a_switches_to_decimal_comma|unit|pass"
  "forms::b_stops_with_odd_output|unit|fail"
  "forms::c_passes_after_the_switch|unit|pass")
set(forms_prefix "forms: ")

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/ctest_registration" -B "${WORK_DIR}"
          "-DXARU_RUNNER_TESTS_MODULE=${MODULE}" "-DRUNNER_PROGRAM=${RUNNER_PROGRAM}"
          "-DFORMS_PROGRAM=${FORMS_PROGRAM}"
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot configure the registration project:\n${output}")
endif()

# ctest -N: every test by name, the ignored ones marked as disabled.
execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" -N WORKING_DIRECTORY "${WORK_DIR}"
                OUTPUT_VARIABLE listing ERROR_VARIABLE listing RESULT_VARIABLE status)
expect("ctest -N succeeds: ${listing}" status EQUAL 0)
set(number 0)
foreach(entry IN LISTS runner_tests forms_tests)
  math(EXPR number "${number} + 1")
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 2 outcome)
  if(number GREATER 20)
    set(name "${forms_prefix}${name}")
  endif()
  set(line "Test #${number}: ${name}")
  if(number LESS 10)
    set(line "Test  #${number}: ${name}")
  endif()
  if(outcome STREQUAL "disabled")
    string(APPEND line " (Disabled)")
  endif()
  string(FIND "${listing}" "${line}\n" at)
  expect("ctest -N lists '${line}'" NOT at EQUAL -1)
endforeach()
string(FIND "${listing}" "Total Tests: 23\n" at)
expect("ctest -N counts 23 tests: ${listing}" NOT at EQUAL -1)

# The command, labels and properties of every test, as CTest holds them.
execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --show-only=json-v1
                WORKING_DIRECTORY "${WORK_DIR}" OUTPUT_VARIABLE shown RESULT_VARIABLE status)
expect("ctest --show-only=json-v1 succeeds" status EQUAL 0)
string(JSON count LENGTH "${shown}" tests)
expect("CTest holds 23 tests, not ${count}" count EQUAL 23)
set(index 0)
foreach(entry IN LISTS runner_tests forms_tests)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 kind)
  list(GET entry 2 outcome)
  set(program "${RUNNER_PROGRAM}")
  set(test_name "${name}")
  set(expected_properties "LABELS=${kind}")
  if(outcome STREQUAL "disabled")
    list(APPEND expected_properties "DISABLED=ON")
  endif()
  if(index GREATER_EQUAL 20)
    set(program "${FORMS_PROGRAM}")
    set(test_name "${forms_prefix}${name}")
    list(APPEND expected_properties "ENVIRONMENT=XARU_TEST_THREADS=1" "TIMEOUT=30.0")
  endif()
  string(JSON shown_name GET "${shown}" tests ${index} name)
  expect("test ${index} is '${test_name}', not '${shown_name}'" shown_name STREQUAL test_name)
  string(JSON arguments LENGTH "${shown}" tests ${index} command)
  string(JSON command_0 GET "${shown}" tests ${index} command 0)
  string(JSON command_1 GET "${shown}" tests ${index} command 1)
  string(JSON command_2 GET "${shown}" tests ${index} command 2)
  expect("'${test_name}' runs PROGRAM --exact NAME"
         arguments EQUAL 3 AND command_0 STREQUAL program AND command_1 STREQUAL "--exact"
         AND command_2 STREQUAL name)
  set(properties "")
  string(JSON property_count LENGTH "${shown}" tests ${index} properties)
  math(EXPR last "${property_count} - 1")
  foreach(p RANGE ${last})
    string(JSON property GET "${shown}" tests ${index} properties ${p} name)
    string(JSON value GET "${shown}" tests ${index} properties ${p} value)
    if(NOT property STREQUAL "WORKING_DIRECTORY")
      string(JSON type TYPE "${shown}" tests ${index} properties ${p} value)
      if(type STREQUAL "ARRAY")
        string(JSON value GET "${shown}" tests ${index} properties ${p} value 0)
      endif()
      list(APPEND properties "${property}=${value}")
    endif()
  endforeach()
  list(SORT properties)
  list(SORT expected_properties)
  expect("'${test_name}' has the properties '${expected_properties}', not '${properties}'"
         properties STREQUAL expected_properties)
  math(EXPR index "${index} + 1")
endforeach()

# ctest: the passing tests pass, the failing ones fail, the disabled ones do not run.
execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" -j 6 WORKING_DIRECTORY "${WORK_DIR}"
                OUTPUT_VARIABLE run_output ERROR_VARIABLE run_output RESULT_VARIABLE status)
expect("ctest fails, since some tests fail" NOT status EQUAL 0)
file(STRINGS "${WORK_DIR}/Testing/Temporary/LastTestsFailed.log" failed_lines)
set(failed "")
foreach(failed_line IN LISTS failed_lines)
  string(REGEX REPLACE "^[0-9]+:" "" failed_name "${failed_line}")
  list(APPEND failed "${failed_name}")
endforeach()
set(expected_failed "")
set(index 0)
foreach(entry IN LISTS runner_tests forms_tests)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 2 outcome)
  if(index GREATER_EQUAL 20)
    set(name "${forms_prefix}${name}")
  endif()
  if(outcome STREQUAL "fail")
    list(APPEND expected_failed "${name}")
  endif()
  if(outcome STREQUAL "disabled")
    string(FIND "${run_output}" "${name} (Disabled)" at)
    expect("ctest does not run '${name}'" NOT at EQUAL -1)
  endif()
  math(EXPR index "${index} + 1")
endforeach()
list(SORT failed)
list(SORT expected_failed)
expect("exactly the failing tests fail: '${failed}'" failed STREQUAL expected_failed)
string(FIND "${run_output}" "tests passed, 9 tests failed out of 21" at)
expect("21 tests run, 9 fail: ${run_output}" NOT at EQUAL -1)

if(failures)
  message(FATAL_ERROR "CTest registration:\n${failures}")
endif()
message(STATUS "CTest registration: 23 tests registered, 2 disabled, 9 failing as they should")
