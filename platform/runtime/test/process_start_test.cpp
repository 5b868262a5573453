#include "xaru_runtime/process_start.hpp"

#include <string>

#include <gtest/gtest.h>

#include "child_process.hpp"

namespace {

using xaru_runtime_test::child_run;
using xaru_runtime_test::run_child;
using xaru_runtime_testing::StreamSetup;

TEST(ProcessStart, CapturesArgumentsAndReturnsZeroAfterEntry) {
  const auto outcome =
      run_child(child_run({"print-arguments", "--exact", "tests::framing_marks_final_packet", ""}));
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(outcome.output,
            std::string(XARU_RUNTIME_CHILD) +
                "\nprint-arguments\n--exact\ntests::framing_marks_final_packet\n\n");
  EXPECT_EQ(outcome.error_output, "");
}

// A stream that the process was started without is opened on /dev/null, so that the next
// file the process opens does not become its standard output, say.
TEST(ProcessStart, OpensClosedStandardStreamOnNullDevice) {
  for (int closed = 0; closed <= 2; ++closed) {
    SCOPED_TRACE("closed " + std::to_string(closed));
    auto run = child_run({"describe-standard-streams"});
    run.stdin_setup = closed == 0 ? StreamSetup::Closed : StreamSetup::Capture;
    run.stdout_setup = closed == 1 ? StreamSetup::Closed : StreamSetup::Capture;
    run.stderr_setup = closed == 2 ? StreamSetup::Closed : StreamSetup::Capture;
    const auto outcome = run_child(run);
    EXPECT_EQ(outcome.exit_status, 0);
    // The child describes its streams on both outputs, one of which may be the null device.
    const std::string& description = closed == 1 ? outcome.error_output : outcome.output;
    for (int fd = 0; fd <= 2; ++fd) {
      const std::string expected =
          std::to_string(fd) + " -> " + (fd == closed ? std::string("/dev/null") : "pipe:[");
      EXPECT_NE(description.find(expected), std::string::npos) << description;
    }
  }
}

// A write to standard output that fails is the writer's to report; broken-pipe signals
// are ignored, so a closed pipe fails the write with EPIPE instead of killing the process.
TEST(ProcessStart, FailedWritesToStandardOutputEndInReportedStop) {
  struct Case {
    const char* name;
    StreamSetup stdout_setup;
    int exit_status;
    std::string output;
    std::string error_message;  // empty when the write succeeds
  };
  const Case cases[] = {
      {"pipe", StreamSetup::Capture, 0, "frames written\n", ""},
      {"closed", StreamSetup::Closed, 0, "", ""},
      {"/dev/full", StreamSetup::Full, 101, "",
       "cannot write to standard output: No space left on device"},
      {"pipe closed early", StreamSetup::BrokenPipe, 101, "",
       "cannot write to standard output: Broken pipe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = child_run({"write-stdout"});
    run.stdout_setup = c.stdout_setup;
    const auto outcome = run_child(run);
    EXPECT_EQ(outcome.signal, std::nullopt);
    EXPECT_EQ(outcome.exit_status, c.exit_status);
    EXPECT_EQ(outcome.output, c.output);
    if (c.error_message.empty()) {
      EXPECT_EQ(outcome.error_output, "");
    } else {
      const std::string header = "\nthread 'main' (" + std::to_string(outcome.pid) +
                                 ") stopped at " + std::string(xaru_runtime_test::CHILD_SOURCE) +
                                 ":";
      EXPECT_TRUE(outcome.error_output.starts_with(header)) << outcome.error_output;
      EXPECT_TRUE(outcome.error_output.ends_with(":\n" + c.error_message + "\n" +
                                                 std::string(xaru_runtime_test::STACK_TRACE_HINT)))
          << outcome.error_output;
    }
  }
}

}  // namespace
