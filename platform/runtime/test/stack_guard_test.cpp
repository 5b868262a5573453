// The stack guard that run_process and spawn_named_thread set up.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "address_sanitizer.hpp"
#include "child_process.hpp"

namespace {

using xaru_runtime_test::child_run;
using xaru_runtime_test::run_child;

struct OverflowCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string thread_name;
};

TEST(StackGuard, ReportsOverflowWithThreadNameAndAborts) {
  const OverflowCase cases[] = {
      {"main thread", {"overflow-main"}, "main"},
      {"named thread",
       {"overflow-thread", "tests::framing_marks_final_packet"},
       "tests::framing_marks_final_packet"},
  };
  for (const OverflowCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto outcome = run_child(child_run(c.arguments));
    EXPECT_EQ(outcome.signal, SIGABRT);
    // The child prints its thread id before it starts to recurse.
    const std::string thread_id = outcome.output.substr(0, outcome.output.find('\n'));
    if (c.thread_name == "main") {
      EXPECT_EQ(thread_id, std::to_string(outcome.pid));
    }
    EXPECT_EQ(outcome.error_output,
              "\nthread '" + c.thread_name + "' (" + thread_id +
                  ") has overflowed its stack\nfatal runtime error: stack overflow, aborting\n");
  }
}

// A fault that is no overflow, or the same signal sent rather than caused, is not reported
// as an overflow and keeps its default action: the process dies of it.
TEST(StackGuard, LeavesOtherFaultsToDefaultAction) {
  struct SignalCase {
    const char* name;
    std::vector<std::string> arguments;
    int signal;
  };
  const SignalCase cases[] = {
      {"fault outside any guard", {"fault-outside-guard"}, SIGSEGV},
      {"SIGSEGV raised", {"raise-signal", "SIGSEGV"}, SIGSEGV},
      {"SIGBUS raised", {"raise-signal", "SIGBUS"}, SIGBUS},
  };
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto outcome = run_child(child_run(c.arguments));
    EXPECT_EQ(outcome.signal, c.signal);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.error_output, "");
  }
}

#if XARU_TEST_ADDRESS_SANITIZER
// Where AddressSanitizer handles SIGSEGV itself (its default), the runtime leaves it in
// charge, and the overflow is reported by the sanitizer.
TEST(StackGuard, LeavesFaultsToSanitizerThatHandlesThem) {
  auto run = child_run({"overflow-thread", "tests::framing_marks_final_packet"});
  const char* inherited = std::getenv("ASAN_OPTIONS");
  run.environment = {{"XARU_BACKTRACE", std::nullopt},
                     {"ASAN_OPTIONS", std::string(inherited == nullptr ? "" : inherited) +
                                          ":handle_segv=1"}};
  const auto outcome = run_child(run);
  EXPECT_FALSE(outcome.exit_status == 0);
  EXPECT_NE(outcome.error_output.find("AddressSanitizer: stack-overflow"), std::string::npos)
      << outcome.error_output;
  EXPECT_EQ(outcome.error_output.find("has overflowed its stack"), std::string::npos);
}
#endif

}  // namespace
