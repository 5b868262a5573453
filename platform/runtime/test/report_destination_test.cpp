#include "xaru_runtime/report_destination.hpp"

#include <optional>
#include <source_location>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "catch_stop.hpp"
#include "xaru_debug/text_sink.hpp"
#include "xaru_runtime/check.hpp"
#include "xaru_runtime/named_thread.hpp"
#include "xaru_runtime/thread_identity.hpp"

namespace {

constexpr std::string_view HINT = "note: run with XARU_BACKTRACE=1 to show a stack trace\n";

// Stops with `message` at a location of this file; returns the stop's location.
std::source_location stop_with(const std::string& message) {
  const auto here = std::source_location::current();
  try {
    xaru_runtime::stop(message, here);
  } catch (const xaru_runtime::Stop&) {  // NOLINT(bugprone-empty-catch): only its report is wanted
  }
  return here;
}

std::string header_and_message(std::string_view thread, pid_t id, std::source_location at,
                               std::string_view message) {
  return "\nthread '" + std::string(thread) + "' (" + std::to_string(id) + ") stopped at " +
         at.file_name() + ":" + std::to_string(at.line()) + ":" + std::to_string(at.column()) +
         ":\n" + std::string(message) + "\n";
}

// What follows the message is not this test's business (the hint depends on whether this
// process stopped before, the stack trace on the caller's environment), but a report
// holds nothing else.
void expect_report(const std::string& text, const std::string& report) {
  ASSERT_TRUE(text.starts_with(report)) << text;
  const std::string rest = text.substr(report.size());
  EXPECT_TRUE(rest.empty() || rest == HINT || rest.starts_with("stack backtrace:\n")) << text;
}

TEST(ReportRedirect, CapturesThisThreadsReports) {
  xaru_debug::StringSink captured;
  std::source_location at;
  {
    const xaru_runtime::ReportRedirect redirect(captured);
    at = stop_with("tile table is corrupt");
  }
  EXPECT_STREQ(at.file_name(), "platform/runtime/test/report_destination_test.cpp");
  expect_report(captured.text(), header_and_message("main", getpid(), at, "tile table is corrupt"));
}

TEST(ReportRedirect, RestoresOuterDestinationWhenItEnds) {
  xaru_debug::StringSink outer;
  xaru_debug::StringSink inner;
  const xaru_runtime::ReportRedirect to_outer(outer);
  std::source_location at;
  {
    const xaru_runtime::ReportRedirect to_inner(inner);
    at = stop_with("inner stop");
  }
  const std::string inner_text = inner.text();
  const auto outer_at = stop_with("outer stop");
  EXPECT_EQ(inner.text(), inner_text);
  expect_report(inner_text, header_and_message("main", getpid(), at, "inner stop"));
  expect_report(outer.text(), header_and_message("main", getpid(), outer_at, "outer stop"));
}

// Each thread's reports go to its own destination: a test's captured output holds its own
// report only, whatever other threads do meanwhile.
TEST(ReportRedirect, AffectsOnlyItsOwnThread) {
  xaru_debug::StringSink main_captured;
  xaru_debug::StringSink worker_captured;
  const xaru_runtime::ReportRedirect redirect(main_captured);
  std::source_location worker_at;
  pid_t worker_id = 0;
  {
    auto worker = xaru_runtime::spawn_named_thread("worker of a test", [&] {
      const xaru_runtime::ReportRedirect worker_redirect(worker_captured);
      worker_id = xaru_runtime::current_thread_id();
      worker_at = stop_with("stop on the worker");
    });
    ASSERT_TRUE(worker.has_value()) << worker.error().message();
  }
  const auto main_at = stop_with("stop on main");
  expect_report(worker_captured.text(),
                header_and_message("worker of a test", worker_id, worker_at, "stop on the worker"));
  expect_report(main_captured.text(),
                header_and_message("main", getpid(), main_at, "stop on main"));
}

}  // namespace
