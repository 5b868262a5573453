// The duration limits of a test's kind (--report-time, --ensure-time): a warning limit at
// which a test is reported as slow, and a critical limit at which --ensure-time fails it.
//
//   auto limits = xaru_test::detail::parse_duration_limits("50,100");  // milliseconds
//   xaru_test::detail::TimeSettings time{.mode = xaru_test::detail::TimeMode::Ensure};
//   xaru_test::detail::judge_duration(xaru_test::TestKind::Unit, time, outcome);
#ifndef XARU_TEST_SRC_TIME_LIMITS_HPP_
#define XARU_TEST_SRC_TIME_LIMITS_HPP_

#include <chrono>
#include <optional>
#include <string_view>

#include "report_writer.hpp"
#include "xaru_test/test_descriptor.hpp"

namespace xaru_test::detail {

/// A kind's limits; the warning limit is never above the critical one.
struct DurationLimits {
  std::chrono::milliseconds warning;
  std::chrono::milliseconds critical;

  friend bool operator==(const DurationLimits&, const DurationLimits&) = default;
};

/// The limits of every kind that has them; a test of unspecified kind has none.
struct TimeLimits {
  DurationLimits unit{std::chrono::milliseconds(50), std::chrono::milliseconds(100)};
  DurationLimits integration{std::chrono::milliseconds(500), std::chrono::milliseconds(1000)};
  DurationLimits documentation{std::chrono::milliseconds(50), std::chrono::milliseconds(100)};

  [[nodiscard]] std::optional<DurationLimits> for_kind(TestKind kind) const;

  friend bool operator==(const TimeLimits&, const TimeLimits&) = default;
};

/// The environment variables that override the limits of a kind, as "WARN,CRITICAL".
inline constexpr std::string_view UNIT_TIME_VARIABLE = "XARU_TEST_TIME_UNIT";
inline constexpr std::string_view INTEGRATION_TIME_VARIABLE = "XARU_TEST_TIME_INTEGRATION";
inline constexpr std::string_view DOCUMENTATION_TIME_VARIABLE = "XARU_TEST_TIME_DOC";

/// "WARN,CRITICAL": two decimal numbers of milliseconds, digits only, the first not above
/// the second. Anything else (blanks, signs, a missing part, too large a number) is none.
[[nodiscard]] std::optional<DurationLimits> parse_duration_limits(std::string_view text);

/// Off: durations are not judged. Report: judged and shown. Ensure: also a test that
/// reached its critical limit fails.
enum class TimeMode { Off, Report, Ensure };

/// Whether durations are judged, and against which limits.
struct TimeSettings {
  TimeMode mode = TimeMode::Off;
  TimeLimits limits;

  friend bool operator==(const TimeSettings&, const TimeSettings&) = default;
};

/// Sets `outcome`'s time verdict from its duration and the limits of `kind`, and under
/// TimeMode::Ensure fails a passed test that reached the critical limit, saying so in its
/// message. Changes nothing under TimeMode::Off or for a kind without limits.
void judge_duration(TestKind kind, const TimeSettings& settings, TestOutcome& outcome);

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_TIME_LIMITS_HPP_
