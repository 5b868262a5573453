// Test support: runs a program as a child process, with chosen standard streams, and
// returns how it ended and what it wrote.
//
//   xaru_runtime_testing::ProgramRun run{.program = XARU_RUNTIME_CHILD,
//                                        .arguments = {"stop-on-main"}};
//   run.stdout_setup = xaru_runtime_testing::StreamSetup::BrokenPipe;
//   auto outcome = xaru_runtime_testing::run_program(run);
//   ASSERT_TRUE(outcome.has_value());
//   EXPECT_EQ(outcome->exit_status, 101);
//
// The child is started with posix_spawn, with SIGPIPE at its default action and no signal
// blocked, whatever the test process does with them, so that a child which fails to
// guard itself shows it.
#ifndef XARU_RUNTIME_TESTING_RUN_PROGRAM_HPP_
#define XARU_RUNTIME_TESTING_RUN_PROGRAM_HPP_

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace xaru_runtime_testing {

/// What one of the child's standard streams is.
enum class StreamSetup {
  Capture,     ///< A pipe: output is collected; as input, it is at its end at once.
  Null,        ///< /dev/null.
  Closed,      ///< No descriptor at all.
  Full,        ///< /dev/full: every write fails with ENOSPC.
  BrokenPipe,  ///< A pipe whose reading end is closed before the child starts.
};

/// An environment variable to set in the child (replacing the inherited value), or to
/// remove from it when `value` is empty.
struct EnvironmentChange {
  std::string name;
  std::optional<std::string> value;
};

/// What to run and how.
struct ProgramRun {
  std::string program;                         ///< Path of the executable.
  std::vector<std::string> arguments;          ///< After the program name, which is `program`.
  std::vector<EnvironmentChange> environment;  ///< Applied to the inherited environment.
  StreamSetup stdin_setup = StreamSetup::Null;
  StreamSetup stdout_setup = StreamSetup::Capture;
  StreamSetup stderr_setup = StreamSetup::Capture;
  /// With stdout_setup and stderr_setup Capture: how long, at most, the parent leaves
  /// standard error unread after standard output has ended (0: it reads both together
  /// throughout), so that a child which ends its standard output and then writes more than
  /// a pipe holds meets a full pipe. The parent reads on sooner if the child exits.
  std::chrono::milliseconds error_unread_after_output{0};
};

/// How the child ended and what it wrote. Exactly one of exit_status and signal is set.
struct ProgramOutcome {
  pid_t pid = 0;
  std::optional<int> exit_status;  ///< Set when the child exited.
  std::optional<int> signal;       ///< Set when a signal ended the child.
  std::string output;              ///< Standard output, with StreamSetup::Capture.
  std::string error_output;        ///< Standard error, with StreamSetup::Capture.
};

/// Runs the program to its end. Fails only when the child cannot be started or waited for
/// (the program not found, say), with the system's error.
[[nodiscard]] std::expected<ProgramOutcome, std::error_code> run_program(const ProgramRun& run);

}  // namespace xaru_runtime_testing

#endif  // XARU_RUNTIME_TESTING_RUN_PROGRAM_HPP_
