# The tests of the JSON and JUnit XML forms: their writers fed with events directly, and
# test programs run as child processes with --format json, --format junit and
# --list --format json, whose output is read back by nlohmann-json, junitparser and xmllint.

add_executable(xaru_test_runner_forms_program test/json_junit_program.cpp)
xaru_set_warnings(xaru_test_runner_forms_program)
target_link_libraries(xaru_test_runner_forms_program PRIVATE xaru::test_runner xaru::runtime)

xaru_test(NAME xaru_test_runner_forms_test
  SOURCES
    test/json_junit_report_test.cpp
    test/json_junit_test_support.cpp
    test/json_junit_text_test.cpp
    test/json_listing_writer_test.cpp
    test/json_report_writer_test.cpp
    test/junit_report_writer_test.cpp
  DEPENDS xaru::test_runner xaru::runtime_testing xaru::debug_testing nlohmann_json::nlohmann_json)
# The writers are private to the runner: the tests reach them through its sources' folder.
target_include_directories(xaru_test_runner_forms_test PRIVATE src)
target_compile_definitions(xaru_test_runner_forms_test PRIVATE
  XARU_TEST_RUNNER_PROGRAM="$<TARGET_FILE:xaru_test_runner_program>"
  XARU_TEST_RUNNER_FORMS_PROGRAM="$<TARGET_FILE:xaru_test_runner_forms_program>"
  XARU_JUNIT_READ_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/test/junit_read.py")
add_dependencies(xaru_test_runner_forms_test
  xaru_test_runner_program xaru_test_runner_forms_program)

# A locale with a decimal comma for the tests to write under. Debian installs only C and
# C.utf8 by default, so the build makes de_DE.UTF-8 from the system's locale sources into
# its own folder (found through LOCPATH) when it can; without it the tests use a C++
# locale with a comma alone, and say so.
find_program(XARU_LOCALEDEF localedef)
if(XARU_LOCALEDEF AND EXISTS /usr/share/i18n/locales/de_DE)
  set(locale_dir "${CMAKE_CURRENT_BINARY_DIR}/locales")
  add_custom_command(
    OUTPUT "${locale_dir}/de_DE.UTF-8/LC_NUMERIC"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${locale_dir}"
    COMMAND "${XARU_LOCALEDEF}" -i de_DE -f UTF-8 "${locale_dir}/de_DE.UTF-8"
    COMMENT "Making the de_DE.UTF-8 locale for the report tests"
    VERBATIM)
  add_custom_target(xaru_test_runner_decimal_comma_locale
    DEPENDS "${locale_dir}/de_DE.UTF-8/LC_NUMERIC")
  add_dependencies(xaru_test_runner_forms_test xaru_test_runner_decimal_comma_locale)
  target_compile_definitions(xaru_test_runner_forms_test PRIVATE
    XARU_TEST_LOCALE_DIR="${locale_dir}")
endif()

# xaru_register_runner_tests on the runner's test programs, in a project of its own (their
# failing tests would fail this project's run): what ctest lists, runs and disables.
add_test(NAME xaru_runner_tests_registration
  COMMAND "${CMAKE_COMMAND}"
          -D "RUNNER_PROGRAM=$<TARGET_FILE:xaru_test_runner_program>"
          -D "FORMS_PROGRAM=$<TARGET_FILE:xaru_test_runner_forms_program>"
          -D "MODULE=${PROJECT_SOURCE_DIR}/cmake/XaruRunnerTests.cmake"
          -D "WORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/ctest_registration"
          -P "${CMAKE_CURRENT_SOURCE_DIR}/test/check_ctest_registration.cmake")
