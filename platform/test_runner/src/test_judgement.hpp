// How the end of a test's function is judged against its expected-stop mode.
//
//   auto verdict = xaru_test::detail::judge_ending(test, xaru_test::detail::Returned{true});
//   // passed, unless the test is expected to stop
#ifndef XARU_TEST_SRC_TEST_JUDGEMENT_HPP_
#define XARU_TEST_SRC_TEST_JUDGEMENT_HPP_

#include <string>
#include <variant>

#include "report_writer.hpp"
#include "xaru_test/test_descriptor.hpp"

namespace xaru_test::detail {

/// The function returned: with success, or with a failure text (which is never shown).
struct Returned {
  bool succeeded;
};
/// A Stop ended the function, with this message.
struct Stopped {
  std::string message;
};
/// Another exception escaped the function (its description is in the test's output).
struct Threw {};

using Ending = std::variant<Returned, Stopped, Threw>;

struct Verdict {
  TestOutcome::Kind kind;
  /// The failure text the report shows; empty when there is none.
  std::string message;
};

/// Not expected to stop: passed only when it returned success. Expected to stop: passed
/// only on a stop (with a text: one whose message contains it); a return fails with "test
/// did not stop as expected at PATH:LINE:COL" (no location for an empty path), a stop
/// without the text with a message that shows both. An exception always fails.
[[nodiscard]] Verdict judge_ending(const TestDescriptor& test, const Ending& ending);

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_TEST_JUDGEMENT_HPP_
