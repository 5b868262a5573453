/*
 * Drives the JSON report writer by hand with made-up descriptors and outcomes, without running a
 * test, and reads back the lines it wrote. Single outcomes are checked field by field first, then
 * a complete run from suite start to suite end. The remaining tests cover the verdict of the
 * suite, numbers under a decimal-comma locale, and a sink that refuses every write. Durations are
 * values that binary floating point holds exactly, such as 0.125 and 2.5, so parsed numbers can be
 * compared for equality.
 */
#include "json_report_writer.hpp"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "json_junit_test_support.hpp"
#include "xaru_debug/text_sink.hpp"
#include "xaru_debug_testing/failing_sink.hpp"

namespace xaru_test::detail {
namespace {

using namespace std::string_view_literals;
using nlohmann::json;
using xaru_test_testing::parse_json_lines;

// The descriptors need a function to point to; the tests here pass outcomes in ready-made instead
// of calling it.
TestResult passes() { return {}; }

constexpr TestDescriptor PLAIN{.name = "tests::plain", .function = TestFunction::plain(&passes)};
// The message sits in the descriptor, not in the outcome: the ignored cases below pass an outcome
// with an empty message and still expect "slow".
constexpr TestDescriptor IGNORED_WITH_MESSAGE{.name = "tests::ignored",
                                              .ignore = true,
                                              .ignore_message = xaru_debug::StaticText("slow"),
                                              .function = TestFunction::plain(&passes)};
constexpr TestDescriptor IGNORED{
    .name = "tests::ignored_silently", .ignore = true, .function = TestFunction::plain(&passes)};
// Names are static texts, but nothing keeps one from holding bytes that are not UTF-8.
constexpr TestDescriptor ODD_NAME{.name = "tests::odd\xff\x01",
                                  .function = TestFunction::plain(&passes)};

// Fills in the time verdict, which these tests do not vary, and leaves message and output empty
// unless given.
TestOutcome outcome(TestOutcome::Kind kind, double seconds, std::string message = {},
                    std::string output = {}) {
  return {.kind = kind,
          .message = std::move(message),
          .captured_output = std::move(output),
          .duration = Seconds(seconds),
          .time_verdict = TimeVerdict::WithinLimits};
}

struct EndCase {
  const char* name;
  // Points at one of the constants above, which outlive the table.
  const TestDescriptor* test;
  TestOutcome outcome;
  // The whole event: a key that should be left out, such as "message" for a failure without a
  // text, fails the case when it appears.
  json expected;
};

TEST(JsonReportWriter, WritesEachOutcomeWithItsFields) {
  // What an event carries depends on its kind. A pass drops its captured output, a failure has
  // "output" even when that is empty, and an ignored test has neither output nor an empty message.
  // The output with a NUL is built from an sv literal, since a plain char pointer would end at the
  // NUL.
  const EndCase cases[] = {
      {"passed: no output, no message",
       &PLAIN,
       outcome(TestOutcome::Kind::Passed, 0.25, "", "ignored for a pass"),
       {{"type", "test"}, {"event", "ok"}, {"name", "tests::plain"}, {"exec_time", 0.25}}},
      {"failed with a shown text and captured output",
       &PLAIN,
       outcome(TestOutcome::Kind::Failed, 1.5, "test did not stop as expected at a.cpp:1:2",
               "\nthread 'tests::plain' (7) stopped at a.cpp:3:4:\nboom\n"),
       {{"type", "test"},
        {"event", "failed"},
        {"name", "tests::plain"},
        {"exec_time", 1.5},
        {"output", "\nthread 'tests::plain' (7) stopped at a.cpp:3:4:\nboom\n"},
        {"message", "test did not stop as expected at a.cpp:1:2"}}},
      {"failed without a shown text: output only, even when empty",
       &PLAIN,
       outcome(TestOutcome::Kind::Failed, 0.0),
       {{"type", "test"},
        {"event", "failed"},
        {"name", "tests::plain"},
        {"exec_time", 0.0},
        {"output", ""}}},
      {"control characters kept, bytes that are not UTF-8 replaced",
       &ODD_NAME,
       outcome(TestOutcome::Kind::Failed, 0.5, "m\xc0", std::string("\x1b[31m\0\xfe\n"sv)),
       {{"type", "test"},
        {"event", "failed"},
        {"name", "tests::odd\\x{ff}\x01"},
        {"exec_time", 0.5},
        {"output", std::string("\x1b[31m\0\\x{fe}\n"sv)},
        {"message", "m\\x{c0}"}}},
      {"ignored with its ignore message",
       &IGNORED_WITH_MESSAGE,
       outcome(TestOutcome::Kind::Ignored, 0.0),
       {{"type", "test"},
        {"event", "ignored"},
        {"name", "tests::ignored"},
        {"exec_time", 0.0},
        {"message", "slow"}}},
      {"ignored without a message",
       &IGNORED,
       outcome(TestOutcome::Kind::Ignored, 0.0),
       {{"type", "test"},
        {"event", "ignored"},
        {"name", "tests::ignored_silently"},
        {"exec_time", 0.0}}},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    xaru_debug::StringSink out;
    // A writer of its own per case: test_ended works without suite_started or test_started before
    // it.
    JsonReportWriter writer(out);
    ASSERT_TRUE(writer.test_ended(*c.test, c.outcome));
    const std::vector<json> events = parse_json_lines(out.text());
    // Guards events[0] below, which needs an element.
    ASSERT_EQ(events.size(), 1u) << out.text();
    EXPECT_EQ(events[0], c.expected);
  }
}

TEST(JsonReportWriter, WritesARunAsOneLinePerEvent) {
  xaru_debug::StringSink out;
  JsonReportWriter writer(out);
  ASSERT_TRUE(writer.suite_started(2));
  ASSERT_TRUE(writer.test_started(PLAIN));
  ASSERT_TRUE(writer.test_ended(PLAIN, outcome(TestOutcome::Kind::Failed, 0.125, "", "out\n")));
  // No test_started comes before this one: an ignored test goes straight to its end event.
  ASSERT_TRUE(writer.test_ended(IGNORED, outcome(TestOutcome::Kind::Ignored, 0.0)));
  ASSERT_TRUE(writer.suite_ended({.passed = 0,
                                  .failed = 1,
                                  .ignored = 1,
                                  .measured = 0,
                                  .filtered_out = 3,
                                  .duration = Seconds(2.5)}));
  // Fields stay in the order written, "type" and "event" first, for readers that look
  // only at the start of a line.
  EXPECT_TRUE(out.text().starts_with(
      "{\"type\":\"suite\",\"event\":\"started\",\"test_count\":2,\"format_version\":1}\n"))
      << out.text();
  const std::vector<json> events = parse_json_lines(out.text());
  // Suite start, one test start, two test ends and suite end make five lines.
  ASSERT_EQ(events.size(), 5u) << out.text();
  EXPECT_EQ(
      events[0],
      (json{{"type", "suite"}, {"event", "started"}, {"test_count", 2}, {"format_version", 1}}));
  // A start event has no exec_time, as nothing has been measured yet.
  EXPECT_EQ(events[1], (json{{"type", "test"}, {"event", "started"}, {"name", "tests::plain"}}));
  // The fields of end events are covered by the table above, so the kind and the position are
  // enough here.
  EXPECT_EQ(events[2]["event"], "failed");
  EXPECT_EQ(events[3]["event"], "ignored");
  // One failure makes the suite's event "failed"; the counts and the duration are those handed to
  // suite_ended.
  EXPECT_EQ(events[4], (json{{"type", "suite"},
                             {"event", "failed"},
                             {"passed", 0},
                             {"failed", 1},
                             {"ignored", 1},
                             {"measured", 0},
                             {"filtered_out", 3},
                             {"exec_time", 2.5}}));
}

TEST(JsonReportWriter, EndsASuiteWithoutFailuresAsOk) {
  xaru_debug::StringSink out;
  JsonReportWriter writer(out);
  // The failed count keeps its default, and that is what turns the event into "ok".
  ASSERT_TRUE(writer.suite_ended({.passed = 4, .duration = Seconds(0.5)}));
  const std::vector<json> events = parse_json_lines(out.text());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["event"], "ok");
  EXPECT_EQ(events[0]["passed"], 4);
}

// A comma locale, C and C++, set by a test body while the run goes on, must not reach the
// numbers: JSON has no other decimal separator than the dot.
TEST(JsonReportWriter, WritesDecimalDotsUnderADecimalCommaLocale) {
  // Declared outside the block so that the text outlives the locale guard and is examined after
  // the guard is gone.
  xaru_debug::StringSink out;
  {
    const xaru_test_testing::DecimalCommaLocale comma;
    JsonReportWriter writer(out);
    // Above 1000 on purpose: a grouping facet would show as 1.234,5, where a small number could
    // reveal the comma alone.
    ASSERT_TRUE(writer.test_ended(PLAIN, outcome(TestOutcome::Kind::Passed, 1234.5)));
    ASSERT_TRUE(writer.suite_ended({.passed = 1, .duration = Seconds(0.75)}));
  }
  // Searches the raw text, not parsed events, to see the digits as written. The closing brace pins
  // the end of the number, so 1234.50 would not match.
  EXPECT_NE(out.text().find("\"exec_time\":1234.5}"), std::string::npos) << out.text();
  EXPECT_NE(out.text().find("\"exec_time\":0.75}"), std::string::npos) << out.text();
}

TEST(JsonReportWriter, ReturnsTheSinksFailureOfEachEvent) {
  using xaru_debug_testing::FailingSink;
  using xaru_debug_testing::INJECTED_FAILURE;
  // error() may be read only when the result holds no value, so !r has to come first.
  const auto failed = [](const xaru_debug::WriteResult& r) {
    return !r && r.error() == INJECTED_FAILURE;
  };
  // Refuses from the first write on, so every call below meets the failure.
  FailingSink out(1);
  JsonReportWriter writer(out);
  EXPECT_TRUE(failed(writer.suite_started(1)));
  EXPECT_TRUE(failed(writer.test_started(PLAIN)));
  EXPECT_TRUE(failed(writer.test_ended(PLAIN, outcome(TestOutcome::Kind::Passed, 0.0))));
  EXPECT_TRUE(failed(writer.suite_ended({})));
  // One write per event: a line is never left half written by a later success.
  EXPECT_EQ(out.attempts(), 4u);
  // No part of a refused line reached the sink's text.
  EXPECT_EQ(out.text(), "");
}

}  // namespace
}  // namespace xaru_test::detail
