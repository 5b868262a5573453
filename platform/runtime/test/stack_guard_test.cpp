// The stack guard that run_process and spawn_named_thread set up.
#include <csignal>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "address_sanitizer.hpp"
#include "child_process.hpp"
#include "xaru_runtime/named_thread.hpp"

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
      {"SIGSEGV sent with kill", {"kill-signal", "SIGSEGV"}, SIGSEGV},
      // Low addresses lie below every guard page; once run_process has returned, the
      // main thread has no guard, and a fault there is no overflow.
      {"fault at a low address after run_process returned", {"fault-after-run-process"}, SIGSEGV},
  };
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto outcome = run_child(child_run(c.arguments));
    EXPECT_EQ(outcome.signal, c.signal);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.error_output, "");
  }
}

// A handler that the program set up before the runtime started is left in charge.
TEST(StackGuard, LeavesHandlerSetBeforeItInCharge) {
  const auto outcome = run_child(child_run({"fault-under-own-handler"}));
  EXPECT_EQ(outcome.exit_status, 3);
  EXPECT_EQ(outcome.output, "own handler\n");
  EXPECT_EQ(outcome.error_output, "");
}

// The line of /proc/self/maps for the mapping that holds `address`, if any.
std::optional<std::string> mapping_line(const void* address) {
  const auto target = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    char dash = 0;
    std::istringstream fields(line);
    if (fields >> std::hex >> start >> dash >> end && start <= target && target < end) {
      return line;
    }
  }
  return std::nullopt;
}

// The alternate signal stack that a named thread runs its fault handler on is unmapped when
// the thread ends, so threads that come and go do not pile up mappings. Its inaccessible
// page below identifies it: other mappings may take the freed addresses, but none of them
// starts with such a page there.
TEST(StackGuard, GivesBackAlternateStackWhenThreadEnds) {
  std::optional<std::string> guard_page;
  const char* stack = nullptr;
  {
    auto thread = xaru_runtime::spawn_named_thread("worker", [&] {
      stack_t current{};
      sigaltstack(nullptr, &current);
      if ((current.ss_flags & SS_DISABLE) != 0) return;
      stack = static_cast<const char*>(current.ss_sp);
      guard_page = mapping_line(stack - 1);
    });
    ASSERT_TRUE(thread.has_value());
  }  // joins
  // A sanitizer that handles faults gives threads alternate stacks of its own, unguarded.
  if (!guard_page || guard_page->find(" ---p ") == std::string::npos) {
    GTEST_SKIP() << "the thread's alternate stack is not the runtime's";
  }
  EXPECT_NE(mapping_line(stack - 1), guard_page);
}

#if XARU_TEST_ADDRESS_SANITIZER
// Where AddressSanitizer handles SIGSEGV itself (its default), the runtime leaves it in
// charge, and the overflow is reported by the sanitizer.
TEST(StackGuard, LeavesFaultsToSanitizerThatHandlesThem) {
  auto run = child_run({"overflow-thread", "tests::framing_marks_final_packet"});
  const char* inherited = std::getenv("ASAN_OPTIONS");
  run.environment = {
      {"XARU_BACKTRACE", std::nullopt},
      {"ASAN_OPTIONS", std::string(inherited == nullptr ? "" : inherited) + ":handle_segv=1"}};
  const auto outcome = run_child(run);
  EXPECT_FALSE(outcome.exit_status == 0);
  EXPECT_NE(outcome.error_output.find("AddressSanitizer: stack-overflow"), std::string::npos)
      << outcome.error_output;
  EXPECT_EQ(outcome.error_output.find("has overflowed its stack"), std::string::npos);
}
#endif

}  // namespace
