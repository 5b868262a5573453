/*
 * Checks the two halves of time limits: parse_duration_limits, which reads a "warning,critical"
 * pair in milliseconds, and judge_duration, which compares an outcome's duration with the limits
 * for its test kind. The judgement writes into the outcome it is given: it sets the time verdict
 * and, when limits are enforced, may turn a pass into a failure with a message.
 */
#include "time_limits.hpp"

#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace xaru_test::detail {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

TEST(TimeLimits, ParsesWarningAndCriticalMilliseconds) {
  struct Case {
    const char* text = nullptr;
    std::optional<DurationLimits> limits;
  };
  // Both numbers are required, as bare digits with no sign, space or fraction, and warning may
  // equal critical but not exceed it. Leading zeros are read as decimal, so "007,8" gives 7 and 8
  // ms. The last entry is too large for 64 bits and must be refused, not wrapped.
  const Case cases[] = {
      {"50,100", DurationLimits{milliseconds(50), milliseconds(100)}},
      {"0,0", DurationLimits{milliseconds(0), milliseconds(0)}},
      {"7,7", DurationLimits{milliseconds(7), milliseconds(7)}},
      {"007,8", DurationLimits{milliseconds(7), milliseconds(8)}},
      {"8,7", std::nullopt},
      {"", std::nullopt},
      {",", std::nullopt},
      {"1,", std::nullopt},
      {",1", std::nullopt},
      {"1", std::nullopt},
      {"1,2,3", std::nullopt},
      {" 1,2", std::nullopt},
      {"1,2 ", std::nullopt},
      {"-1,2", std::nullopt},
      {"+1,2", std::nullopt},
      {"1.5,2", std::nullopt},
      {"1,99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_duration_limits(c.text), c.limits);
  }
}

TEST(TimeLimits, JudgesDurationsAtTheLimits) {
  const TimeLimits limits;  // unit 50,100
  struct Case {
    const char* name;
    TimeMode mode;
    TestKind kind;
    nanoseconds duration;
    TimeVerdict verdict;
    TestOutcome::Kind outcome;
  };
  const nanoseconds warning = milliseconds(50);
  const nanoseconds critical = milliseconds(100);
  const nanoseconds one(1);
  // Limits are inclusive: 49,999,999 ns is within them, 50 ms is already Slow and 100 ms already
  // Critical. Only Critical under Ensure fails a test; Slow still passes there. The same 100 ms is
  // within the integration limits, and a test of unspecified kind has none that an hour would
  // break.
  const Case cases[] = {
      {"under warning", TimeMode::Report, TestKind::Unit, warning - one, TimeVerdict::WithinLimits,
       TestOutcome::Kind::Passed},
      {"at warning", TimeMode::Report, TestKind::Unit, warning, TimeVerdict::Slow,
       TestOutcome::Kind::Passed},
      {"under critical", TimeMode::Ensure, TestKind::Unit, critical - one, TimeVerdict::Slow,
       TestOutcome::Kind::Passed},
      {"at critical, reported", TimeMode::Report, TestKind::Unit, critical, TimeVerdict::Critical,
       TestOutcome::Kind::Passed},
      {"at critical, ensured", TimeMode::Ensure, TestKind::Unit, critical, TimeVerdict::Critical,
       TestOutcome::Kind::Failed},
      {"integration limits", TimeMode::Ensure, TestKind::Integration, critical,
       TimeVerdict::WithinLimits, TestOutcome::Kind::Passed},
      {"documentation limits", TimeMode::Ensure, TestKind::Documentation, critical,
       TimeVerdict::Critical, TestOutcome::Kind::Failed},
      {"unspecified kind", TimeMode::Ensure, TestKind::Unspecified, std::chrono::hours(1),
       TimeVerdict::WithinLimits, TestOutcome::Kind::Passed},
      {"not judged", TimeMode::Off, TestKind::Unit, std::chrono::hours(1),
       TimeVerdict::WithinLimits, TestOutcome::Kind::Passed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Just the duration is filled in, so the expected kind and message come from the defaults and
    // what judge_duration changes.
    TestOutcome outcome;
    outcome.duration = c.duration;
    judge_duration(c.kind, {.mode = c.mode, .limits = limits}, outcome);
    EXPECT_EQ(outcome.time_verdict, c.verdict);
    EXPECT_EQ(outcome.kind, c.outcome);
    // A message must be present exactly when the duration made the test fail.
    EXPECT_EQ(outcome.message.empty(), c.outcome == TestOutcome::Kind::Passed) << outcome.message;
  }
}

// A test that failed already keeps its own failure text.
TEST(TimeLimits, KeepsTheFailureOfAFailedTest) {
  TestOutcome outcome;
  outcome.kind = TestOutcome::Kind::Failed;
  outcome.message = "test did not stop as expected";
  // One second is well past the 100 ms unit limit, so the verdict still becomes Critical while the
  // earlier text stays.
  outcome.duration = std::chrono::seconds(1);
  judge_duration(TestKind::Unit, {.mode = TimeMode::Ensure, .limits = {}}, outcome);
  EXPECT_EQ(outcome.time_verdict, TimeVerdict::Critical);
  EXPECT_EQ(outcome.message, "test did not stop as expected");
}

}  // namespace
}  // namespace xaru_test::detail
