#include "xaru_runtime/reporter.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "child_process.hpp"

namespace {

using xaru_runtime_test::child_run;
using xaru_runtime_test::run_child;
using xaru_runtime_test::STACK_TRACE_HINT;
using xaru_runtime_test::stop_report;
using xaru_runtime_test::stop_sites;

// The report goes to standard error, exactly: an empty line, the header with the main
// thread's name and id (the process id) and the relative path, the message, the hint.
TEST(Reporter, WritesExactReportToStandardError) {
  const auto outcome = run_child(child_run({"stop"}));
  EXPECT_EQ(outcome.exit_status, 101);
  const auto sites = stop_sites(outcome.output);
  ASSERT_EQ(sites.size(), 1u) << outcome.output;
  EXPECT_EQ(sites[0].thread_id, outcome.pid);
  EXPECT_TRUE(sites[0].location.starts_with(std::string(xaru_runtime_test::CHILD_SOURCE) + ":"))
      << sites[0].location;
  EXPECT_EQ(outcome.error_output,
            stop_report("main", outcome.pid, sites[0].location, "tile table is corrupt") +
                std::string(STACK_TRACE_HINT));
}

// Only the first stop of a process carries the hint, for every spelling of "off".
TEST(Reporter, HintsOnFirstStopOnly) {
  const std::optional<std::string> settings[] = {std::nullopt, "", "0"};
  for (const auto& setting : settings) {
    SCOPED_TRACE(setting.value_or("(unset)"));
    auto run = child_run({"stop-twice"});
    run.environment.push_back({"XARU_BACKTRACE", setting});
    const auto outcome = run_child(run);
    EXPECT_EQ(outcome.exit_status, 101);
    const auto sites = stop_sites(outcome.output);
    ASSERT_EQ(sites.size(), 2u) << outcome.output;
    EXPECT_EQ(outcome.error_output,
              stop_report("main", outcome.pid, sites[0].location, "first stop") +
                  std::string(STACK_TRACE_HINT) +
                  stop_report("main", outcome.pid, sites[1].location, "second stop"));
  }
}

// With the setting on, every report ends with a trace of the stopping thread, innermost
// frames first, and no hint.
TEST(Reporter, ShowsStackTraceOnEveryStopWhenSwitchedOn) {
  auto run = child_run({"stop-twice"});
  run.environment.push_back({"XARU_BACKTRACE", "1"});
  const auto outcome = run_child(run);
  EXPECT_EQ(outcome.exit_status, 101);
  const auto sites = stop_sites(outcome.output);
  ASSERT_EQ(sites.size(), 2u) << outcome.output;

  const std::string first = stop_report("main", outcome.pid, sites[0].location, "first stop");
  const std::string second = stop_report("main", outcome.pid, sites[1].location, "second stop");
  const std::string& err = outcome.error_output;
  ASSERT_TRUE(err.starts_with(first + "stack backtrace:\n  0: ")) << err;
  const std::size_t second_at = err.find(second);
  ASSERT_NE(second_at, std::string::npos) << err;
  for (const std::string& trace : {err.substr(first.size(), second_at - first.size()),
                                  err.substr(second_at + second.size())}) {
    EXPECT_TRUE(trace.starts_with("stack backtrace:\n  0: ")) << trace;
    EXPECT_NE(trace.find(": xaru_runtime::stop("), std::string::npos) << trace;
    EXPECT_NE(trace.find("stop_here("), std::string::npos) << trace;
    EXPECT_NE(trace.find(": main\n"), std::string::npos) << trace;
  }
  EXPECT_EQ(err.find("note: run with"), std::string::npos) << err;
}

// A named thread is reported under its full name, beyond the 15 bytes the OS keeps, with
// its own thread id.
TEST(Reporter, NamesNamedThreadInFull) {
  const auto outcome =
      run_child(child_run({"stop-on-thread", "tests::framing_marks_final_packet"}));
  EXPECT_EQ(outcome.exit_status, 0);
  const auto sites = stop_sites(outcome.output);
  ASSERT_EQ(sites.size(), 1u) << outcome.output;
  EXPECT_NE(sites[0].thread_id, outcome.pid);
  EXPECT_EQ(outcome.error_output,
            stop_report("tests::framing_marks_final_packet", sites[0].thread_id,
                        sites[0].location, "stopped on a named thread") +
                std::string(STACK_TRACE_HINT));
}

}  // namespace
