// The stack guard against frames larger than a page: an overflow is reported, on the main
// thread and on a named thread, whether the frames were built with stack-clash protection
// (the project's own code) or without it (code from elsewhere, up to 64 KiB a frame).
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.hpp"

namespace {

using xaru_runtime_test::child_run;
using xaru_runtime_test::run_child;

TEST(StackGuardLargeFrames, ReportsOverflowOnEveryThread) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string thread_name;
  };
  const Case cases[] = {
      // Each frame jumps 64 KiB at once, past the page below the main stack into the gap
      // the kernel keeps below it, and past a thread stack's one-page guard.
      {"unprobed 64 KiB frames, main thread", {"unprobed-main"}, "main"},
      {"unprobed 64 KiB frames, named thread",
       {"unprobed-thread", "tests::frames_large_images"},
       "tests::frames_large_images"},
      // Frames larger than any guard, probed page by page from the top.
      {"probed 2 MiB frames, main thread", {"probed-main"}, "main"},
      {"probed 2 MiB frames, named thread",
       {"probed-thread", "tests::frames_large_images"},
       "tests::frames_large_images"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = child_run(c.arguments);
    run.program = XARU_LARGE_FRAME_CHILD;
    const auto outcome = run_child(run);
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

// The widened guard of a named thread is given back when the thread ends: glibc hands its
// stack on to the next thread, which can use all of it.
TEST(StackGuardLargeFrames, StackOfEndedThreadIsWholeAgain) {
  auto run = child_run({"reuse-stack", "tests::frames_large_images"});
  run.program = XARU_LARGE_FRAME_CHILD;
  const auto outcome = run_child(run);
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(outcome.output, "same stack, used to its low end\n");
  EXPECT_EQ(outcome.error_output, "");
}

}  // namespace
