// What the runtime's tests share for running the child program (runtime_child.cpp) and
// for spelling the reports they expect from it.
#ifndef XARU_RUNTIME_TEST_CHILD_PROCESS_HPP_
#define XARU_RUNTIME_TEST_CHILD_PROCESS_HPP_

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/types.h>

#include <gtest/gtest.h>

#include "xaru_runtime_testing/run_program.hpp"

namespace xaru_runtime_test {

/// The hint that the first stop report of a process ends with while stack traces are off.
inline constexpr std::string_view STACK_TRACE_HINT =
    "note: run with XARU_BACKTRACE=1 to show a stack trace\n";

/// Where the child's own source file is, as its reports name it.
inline constexpr std::string_view CHILD_SOURCE = "platform/runtime/test/runtime_child.cpp";

/// A run of the child in a mode, with stack traces off whatever the caller's environment
/// says. Under AddressSanitizer the child leaves SIGSEGV to the runtime (handle_segv=0),
/// since its own overflow handling is under test, and lets a huge malloc return null.
inline xaru_runtime_testing::ProgramRun child_run(std::vector<std::string> arguments) {
  xaru_runtime_testing::ProgramRun run;
  run.program = XARU_RUNTIME_CHILD;
  run.arguments = std::move(arguments);
  const char* inherited = std::getenv("ASAN_OPTIONS");
  std::string asan_options = inherited == nullptr ? "" : std::string(inherited) + ":";
  asan_options += "handle_segv=0:handle_sigbus=0:allocator_may_return_null=1";
  run.environment = {{"XARU_BACKTRACE", std::nullopt}, {"ASAN_OPTIONS", asan_options}};
  return run;
}

/// Runs it; a child that cannot be started fails the test and yields an empty outcome.
inline xaru_runtime_testing::ProgramOutcome run_child(const xaru_runtime_testing::ProgramRun& run) {
  auto outcome = xaru_runtime_testing::run_program(run);
  if (!outcome) {
    ADD_FAILURE() << "cannot run " << run.program << ": " << outcome.error().message();
    return {};
  }
  return std::move(*outcome);
}

/// The report of a stop, without what follows the message (hint or stack trace).
inline std::string stop_report(std::string_view thread, pid_t id, std::string_view location,
                               std::string_view message) {
  return "\nthread '" + std::string(thread) + "' (" + std::to_string(id) + ") stopped at " +
         std::string(location) + ":\n" + std::string(message) + "\n";
}

/// A line "<thread id> <location>" that the child prints before it stops.
struct StopSite {
  pid_t thread_id = 0;
  std::string location;
};

/// The sites in `output`, one a line.
inline std::vector<StopSite> stop_sites(std::string_view output) {
  std::vector<StopSite> sites;
  while (!output.empty()) {
    const std::size_t end = output.find('\n');
    const std::string_view line = output.substr(0, end);
    const std::size_t blank = line.find(' ');
    sites.push_back(
        {static_cast<pid_t>(std::stol(std::string(line.substr(0, blank)))),
         std::string(line.substr(blank == std::string_view::npos ? line.size() : blank + 1))});
    output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
  }
  return sites;
}

}  // namespace xaru_runtime_test

#endif  // XARU_RUNTIME_TEST_CHILD_PROCESS_HPP_
