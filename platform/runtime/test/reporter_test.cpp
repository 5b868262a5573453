#include "xaru_runtime/reporter.hpp"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.hpp"
#include "long_message.hpp"
#include "xaru_runtime/report_destination.hpp"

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
            stop_report("tests::framing_marks_final_packet", sites[0].thread_id, sites[0].location,
                        "stopped on a named thread") +
                std::string(STACK_TRACE_HINT));
}

// Four times what a pipe holds by default, so that the report meets a full pipe.
constexpr std::size_t LONG_MESSAGE_LENGTH = std::size_t{256} * 1024;

// The child's report of its long message, whole, and nothing else.
void expect_whole_long_report(const xaru_runtime_testing::ProgramOutcome& outcome) {
  EXPECT_EQ(outcome.exit_status, 101);
  const auto sites = stop_sites(outcome.output);
  ASSERT_EQ(sites.size(), 1u) << outcome.output;
  const std::string expected = stop_report("main", outcome.pid, sites[0].location,
                                           xaru_runtime_test::long_message(LONG_MESSAGE_LENGTH)) +
                               std::string(STACK_TRACE_HINT);
  // Not EXPECT_EQ: a quarter of a megabyte twice would bury the difference.
  EXPECT_EQ(outcome.error_output.size(), expected.size());
  const auto [differs, _] = std::ranges::mismatch(outcome.error_output, expected);
  EXPECT_TRUE(outcome.error_output == expected)
      << "first difference at byte " << (differs - outcome.error_output.begin());
}

// The report meets a full pipe: a blocking one whose write comes back short or fails with
// EINTR when a signal without SA_RESTART arrives, or a non-blocking one that refuses bytes
// with EAGAIN (and whose wait for room may be interrupted too). Either way it is carried on,
// and the report arrives whole once the reader drains.
TEST(Reporter, ReportsWholeThroughFullPipe) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {"blocking, interrupted", {"interrupted"}},
      {"non-blocking", {"non-blocking"}},
      {"non-blocking, interrupted", {"non-blocking", "interrupted"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = child_run({"long-report", std::to_string(LONG_MESSAGE_LENGTH)});
    run.arguments.insert(run.arguments.end(), c.options.begin(), c.options.end());
    run.error_unread_after_output = std::chrono::milliseconds(300);
    expect_whole_long_report(run_child(run));
  }
}

// Two threads report at once through a full pipe, where each report takes many writes: the
// reports come out one after the other, each whole, and only the first stop's has the hint.
TEST(Reporter, KeepsConcurrentReportsApart) {
  auto run = child_run({"long-reports-at-once", std::to_string(LONG_MESSAGE_LENGTH)});
  run.error_unread_after_output = std::chrono::milliseconds(300);
  const auto outcome = run_child(run);
  EXPECT_EQ(outcome.exit_status, 0);
  const auto sites = stop_sites(outcome.output);
  ASSERT_EQ(sites.size(), 2u) << outcome.output;
  const std::string message = xaru_runtime_test::long_message(LONG_MESSAGE_LENGTH);
  const std::string a = stop_report("reporter", sites[0].thread_id, sites[0].location, message);
  const std::string b = stop_report("reporter", sites[1].thread_id, sites[1].location, message);
  // Which thread stops first, and which writes first, is up to the scheduler.
  const std::string hint(STACK_TRACE_HINT);
  const std::string orders[] = {a + hint + b, a + b + hint, b + hint + a, b + a + hint};
  EXPECT_NE(std::ranges::find(orders, outcome.error_output), std::end(orders))
      << "standard error holds " << outcome.error_output.size() << " bytes, not two reports";
}

// A reader that does not drain within the wait: the process gives up on the rest of the
// report and ends, with what fit before the wait ran out, instead of hanging.
TEST(Reporter, GivesUpOnNonBlockingStandardErrorThatStaysFull) {
  for (const bool interrupted : {false, true}) {
    SCOPED_TRACE(interrupted ? "interrupted" : "quiet");
    auto run = child_run({"long-report", std::to_string(LONG_MESSAGE_LENGTH), "non-blocking"});
    if (interrupted) run.arguments.emplace_back("interrupted");
    run.error_unread_after_output =
        std::chrono::milliseconds(3 * xaru_runtime::STANDARD_ERROR_WAIT_MILLISECONDS);
    const auto outcome = run_child(run);
    EXPECT_EQ(outcome.exit_status, 101);
    const auto sites = stop_sites(outcome.output);
    ASSERT_EQ(sites.size(), 1u) << outcome.output;
    const std::string whole = stop_report("main", outcome.pid, sites[0].location,
                                          xaru_runtime_test::long_message(LONG_MESSAGE_LENGTH));
    EXPECT_FALSE(outcome.error_output.empty());
    EXPECT_LT(outcome.error_output.size(), whole.size());
    EXPECT_TRUE(whole.starts_with(outcome.error_output));
  }
}

}  // namespace
