/*
 * Decides pass or fail from two things: how the function ended and which stop the test expects.
 * judge_ending picks the judge for a return or a stop, and each judge then switches on the
 * expected mode. Only failures of an expected stop carry a message here; other failures leave it
 * empty.
 */
#include "test_judgement.hpp"

#include <string_view>

#include "xaru_debug/to_debug_string.hpp"

namespace xaru_test::detail {
namespace {

using Kind = TestOutcome::Kind;

std::string did_not_stop_message(const TestDescriptor& test) {
  std::string message = "test did not stop as expected";
  if (!test.source_path.view().empty()) {
    message += " at " + std::string(test.source_path.view()) + ":" +
               std::to_string(test.start_line) + ":" + std::to_string(test.start_column);
  }
  return message;
}

std::string wrong_stop_message(std::string_view stop_message, std::string_view expected) {
  // Both texts go through to_debug_string and the labels are padded to equal width, so the two
  // values line up for comparison.
  return "the stop's message did not contain the expected text\n"
         " stop message: " +
         xaru_debug::to_debug_string(stop_message) +
         "\n"
         "expected text: " +
         xaru_debug::to_debug_string(expected);
}

Verdict judge_stop(const ExpectedStop& expected, const Stopped& stopped) {
  switch (expected.mode()) {
    case ExpectedStop::Mode::NotExpected: return {Kind::Failed, ""};
    case ExpectedStop::Mode::Expected: return {Kind::Passed, ""};
    case ExpectedStop::Mode::ExpectedWithText:
      // A plain, case-sensitive substring search: expecting "out of range" passes on "index 5 out
      // of range" but fails on "Out of range".
      if (stopped.message.find(expected.text().view()) != std::string::npos) {
        return {Kind::Passed, ""};
      }
      return {Kind::Failed, wrong_stop_message(stopped.message, expected.text().view())};
  }
  return {Kind::Failed, ""};
}

Verdict judge_return(const TestDescriptor& test, const Returned& returned) {
  switch (test.expected_stop.mode()) {
    case ExpectedStop::Mode::NotExpected:
      return {returned.succeeded ? Kind::Passed : Kind::Failed, ""};
    case ExpectedStop::Mode::Expected:
    // Even a successful return fails here, since the expected stop never came.
    case ExpectedStop::Mode::ExpectedWithText: return {Kind::Failed, did_not_stop_message(test)};
  }
  return {Kind::Failed, ""};
}

}  // namespace

Verdict judge_ending(const TestDescriptor& test, const Ending& ending) {
  if (const auto* returned = std::get_if<Returned>(&ending)) return judge_return(test, *returned);
  if (const auto* stopped = std::get_if<Stopped>(&ending)) {
    return judge_stop(test.expected_stop, *stopped);
  }
  // Only Threw is left, and it fails whatever the expected mode, even for a test that should stop.
  return {Kind::Failed, ""};
}

}  // namespace xaru_test::detail
