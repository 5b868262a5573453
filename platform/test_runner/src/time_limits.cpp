/*
 * Turns the text of a limits setting into a pair of millisecond limits, and holds a test's
 * duration against the pair for its kind. Both lookups answer with an empty optional when there is
 * nothing to use: a text that does not parse, or a kind without limits. Judging reads the
 * outcome's duration and kind, so both must be set before it runs, and it may turn a pass into a
 * failure.
 */
#include "time_limits.hpp"

#include <charconv>
#include <cstdint>
#include <string>

namespace xaru_test::detail {
namespace {

std::optional<std::int64_t> parse_milliseconds(std::string_view text) {
  // from_chars alone would take a leading minus sign.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number beyond the 64-bit range is an error here, not a wrapped value: 9223372036854775808
  // gives none.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string_view kind_name(TestKind kind) {
  switch (kind) {
    case TestKind::Unit: return "unit tests";
    case TestKind::Integration: return "integration tests";
    case TestKind::Documentation: return "documentation tests";
    case TestKind::Unspecified: return "tests of unspecified kind";
  }
  return "";
}

}  // namespace

std::optional<DurationLimits> TimeLimits::for_kind(TestKind kind) const {
  switch (kind) {
    case TestKind::Unit: return unit;
    case TestKind::Integration: return integration;
    case TestKind::Documentation: return documentation;
    case TestKind::Unspecified: return std::nullopt;
  }
  return std::nullopt;
}

std::optional<DurationLimits> parse_duration_limits(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto warning = parse_milliseconds(text.substr(0, comma));
  // A second comma ends up in this part and fails the digit check: "50,100,200" leaves "100,200".
  const auto critical = parse_milliseconds(text.substr(comma + 1));
  if (!warning || !critical || *warning > *critical) return std::nullopt;
  return DurationLimits{std::chrono::milliseconds(*warning), std::chrono::milliseconds(*critical)};
}

void judge_duration(TestKind kind, const TimeSettings& settings, TestOutcome& outcome) {
  if (settings.mode == TimeMode::Off) return;
  const auto limits = settings.limits.for_kind(kind);
  if (!limits) return;
  // Critical goes first because such a duration reaches the warning limit too. With 50 and 100,
  // 100ms is Critical, 50ms is Slow, and 49ms leaves the verdict as it was.
  if (outcome.duration >= limits->critical) {
    outcome.time_verdict = TimeVerdict::Critical;
  } else if (outcome.duration >= limits->warning) {
    outcome.time_verdict = TimeVerdict::Slow;
  }
  // A test that had already failed keeps its own message.
  if (settings.mode == TimeMode::Ensure && outcome.time_verdict == TimeVerdict::Critical &&
      outcome.kind == TestOutcome::Kind::Passed) {
    outcome.kind = TestOutcome::Kind::Failed;
    outcome.message = "test ran for at least the critical limit of " +
                      std::to_string(limits->critical.count()) + "ms for " +
                      std::string(kind_name(kind));
  }
}

}  // namespace xaru_test::detail
