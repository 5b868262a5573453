#include "xaru_runtime_testing/run_program.hpp"

#include <csignal>
#include <system_error>

#include <gtest/gtest.h>

#include "child_process.hpp"

namespace {

using xaru_runtime_testing::StreamSetup;

// Ignores SIGPIPE in the test process for its lifetime, as a careless parent might.
class IgnoredBrokenPipe {
 public:
  IgnoredBrokenPipe() : previous_(std::signal(SIGPIPE, SIG_IGN)) {}
  IgnoredBrokenPipe(const IgnoredBrokenPipe&) = delete;
  IgnoredBrokenPipe& operator=(const IgnoredBrokenPipe&) = delete;
  ~IgnoredBrokenPipe() { std::signal(SIGPIPE, previous_); }

 private:
  void (*previous_)(int);
};

// A child that does not ignore SIGPIPE itself dies of it, even when the parent ignores it:
// otherwise the broken-pipe cases of the other tests would prove nothing.
TEST(RunProgram, StartsChildWithBrokenPipeSignalAtDefault) {
  const IgnoredBrokenPipe ignored;
  auto run = xaru_runtime_test::child_run({"write-stdout-unstarted"});
  run.stdout_setup = StreamSetup::BrokenPipe;
  const auto outcome = xaru_runtime_test::run_child(run);
  EXPECT_EQ(outcome.signal, SIGPIPE);
  EXPECT_EQ(outcome.exit_status, std::nullopt);
}

TEST(RunProgram, ReportsProgramThatCannotStart) {
  xaru_runtime_testing::ProgramRun run;
  run.program = "/nonexistent/program";
  const auto outcome = xaru_runtime_testing::run_program(run);
  ASSERT_FALSE(outcome.has_value());
  EXPECT_EQ(outcome.error(), std::errc::no_such_file_or_directory);
}

}  // namespace
