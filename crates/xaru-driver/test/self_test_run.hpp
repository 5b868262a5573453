// Test support: runs the self-test executable, or one of its faulty builds, as a child
// process, and spells the parts of its report that the tests expect.
//
//   const auto outcome = xaru_driver_test::run_self_test(
//       xaru_driver_test::faulty_self_test("three_frames"), {"--nocapture"});
//   EXPECT_EQ(outcome.exit_status, 101);
#ifndef XARU_DRIVER_TEST_SELF_TEST_RUN_HPP_
#define XARU_DRIVER_TEST_SELF_TEST_RUN_HPP_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "xaru_runtime_testing/run_program.hpp"

namespace xaru_driver_test {

/// The registered name of the one self-test, which also names its thread.
inline constexpr std::string_view SELF_TEST_NAME = "tests::framing_marks_final_packet";

/// The hint that ends the first stop report of a process while stack traces are off.
inline constexpr std::string_view STACK_TRACE_HINT =
    "note: run with XARU_BACKTRACE=1 to show a stack trace\n";

/// The self-test executable as built.
inline std::string self_test_program() { return XARU_SELF_TEST; }

/// The self-test executable built over the framing with fault `name` (see CMakeLists.txt).
inline std::string faulty_self_test(std::string_view name) {
  return std::string(XARU_FAULTY_SELF_TEST_DIR) + "/xaru_driver_selftest_" + std::string(name);
}

/// Runs `program` with `arguments`, with stack traces off and the runner's capture and
/// thread count at their defaults, whatever the caller's environment says; a program that
/// cannot be started fails the test and yields an empty outcome.
inline xaru_runtime_testing::ProgramOutcome run_self_test(std::string program,
                                                          std::vector<std::string> arguments) {
  xaru_runtime_testing::ProgramRun run;
  run.program = std::move(program);
  run.arguments = std::move(arguments);
  run.environment = {{"XARU_BACKTRACE", std::nullopt},
                     {"XARU_TEST_NOCAPTURE", std::nullopt},
                     {"XARU_TEST_THREADS", std::nullopt}};
  auto outcome = xaru_runtime_testing::run_program(run);
  if (!outcome) {
    ADD_FAILURE() << "cannot run " << run.program << ": " << outcome.error().message();
    return {};
  }
  return std::move(*outcome);
}

/// The report of a stop on the self-test's thread: an empty line, the header naming the
/// thread, its id and the location, then the message; the hint or trace that may follow is
/// not part of it.
inline std::string stop_report(std::string_view thread_id, std::string_view location,
                               std::string_view message) {
  return "\nthread '" + std::string(SELF_TEST_NAME) + "' (" + std::string(thread_id) +
         ") stopped at " + std::string(location) + ":\n" + std::string(message) + "\n";
}

/// The thread id that the first stop report in `output` names for the self-test's thread,
/// or "" when there is none.
inline std::string reported_thread_id(std::string_view output) {
  const std::string header = "\nthread '" + std::string(SELF_TEST_NAME) + "' (";
  const std::size_t at = output.find(header);
  if (at == std::string_view::npos) return "";
  const std::size_t start = at + header.size();
  const std::size_t end = output.find(')', start);
  if (end == std::string_view::npos) return "";
  const std::string_view id = output.substr(start, end - start);
  if (id.empty() || id.find_first_not_of("0123456789") != std::string_view::npos) return "";
  return std::string(id);
}

/// The number of times `part` occurs in `text`.
inline std::size_t occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

}  // namespace xaru_driver_test

#endif  // XARU_DRIVER_TEST_SELF_TEST_RUN_HPP_
