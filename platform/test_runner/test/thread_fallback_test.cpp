// The fallback to the main thread, for real: the runner program started as a user of its
// own with no room for another process or thread (RLIMIT_NPROC of 1, which does not hold
// for root, so the child changes user first).
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "runner_child.hpp"

namespace {

using xaru_test_test::normalise_report;
using xaru_test_test::run_runner;
using xaru_test_test::runner_run;

// prlimit and setpriv (util-linux) start the program in place, so it keeps the child's pid.
xaru_runtime_testing::ProgramRun run_without_threads(std::vector<std::string> arguments) {
  // A user id that nothing else runs under, so that its process count is only ours; one per
  // test process, so that runs in parallel do not count each other.
  const std::string user = std::to_string(3'000'000 + getpid() % 1'000'000);
  std::vector<std::string> launcher = {
      "--nproc=1:1",    "--", "/usr/bin/setpriv",      "--reuid=" + user, "--regid=" + user,
      "--clear-groups", "--", XARU_TEST_RUNNER_PROGRAM};
  launcher.insert(launcher.end(), arguments.begin(), arguments.end());
  // LeakSanitizer needs a thread of its own at exit, and the child has none to give.
  const char* inherited = std::getenv("ASAN_OPTIONS");
  const std::string asan_options =
      (inherited == nullptr ? std::string() : std::string(inherited) + ":") + "detect_leaks=0";
  return runner_run("/usr/bin/prlimit", launcher, {{"ASAN_OPTIONS", asan_options}});
}

TEST(ThreadFallback, RunsTestsOnTheMainThreadWhenThreadsAreRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "changing the user needs root";
  for (const char* threads : {"1", "4"}) {
    SCOPED_TRACE(threads);
    const auto outcome =
        run_runner(run_without_threads({"--test-threads", threads, "--exact", "tests::fails_check",
                                        "tests::passes", "tests::should_stop_with_text"}));
    ASSERT_EQ(outcome.signal, std::nullopt) << outcome.error_output;
    EXPECT_EQ(outcome.exit_status, 101) << outcome.error_output;
    EXPECT_EQ(normalise_report(outcome.output),
              "\nrunning 3 tests\n"
              "test tests::fails_check ... FAILED\n"
              "test tests::passes ... ok\n"
              "test tests::should_stop_with_text - should stop ... ok\n"
              "\nfailures:\n\n"
              "---- tests::fails_check output ----\n\n"
              "thread 'main' (TID) stopped at platform/test_runner/test/runner_program.cpp:35:C:\n"
              "assertion failed: frames == 2\n"
              "note: run with XARU_BACKTRACE=1 to show a stack trace\n\n"
              "\nfailures:\n    tests::fails_check\n"
              "\ntest result: FAILED. 2 passed; 1 failed; 0 ignored; 0 measured; 17 filtered out; "
              "finished in T.TTs\n\n");
    // The main thread's id is the process id.
    EXPECT_NE(outcome.output.find("thread 'main' (" + std::to_string(outcome.pid) + ") stopped"),
              std::string::npos);
    EXPECT_EQ(outcome.error_output, "");
  }
}

// The same launch with room for threads: the stop's report names the test's own thread,
// so the report above is the fallback's doing, not the launcher's.
TEST(ThreadFallback, NamesTheTestThreadWhenThreadsAreGiven) {
  const auto outcome = run_runner(runner_run(
      XARU_TEST_RUNNER_PROGRAM, {"--test-threads", "1", "--exact", "tests::fails_check"}));
  EXPECT_EQ(outcome.exit_status, 101);
  EXPECT_NE(normalise_report(outcome.output)
                .find("\nthread 'tests::fails_check' (TID) stopped at "
                      "platform/test_runner/test/runner_program.cpp:35:C:\n"),
            std::string::npos)
      << outcome.output;
}

}  // namespace
