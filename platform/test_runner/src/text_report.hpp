// What the pretty and terse reports share: the opening line, the failures section and the
// summary line, in the runner's text form:
//
//   (an empty line)
//   running 2 tests
//   ... one line per test (pretty) or one character per test (terse) ...
//   (an empty line)
//   failures:
//   (an empty line)
//   ---- tests::b output ----
//   <the test's captured output, then "note: " and its failure text, if any>
//   (an empty line)
//   failures:
//       tests::b
//   (an empty line)
//   test result: FAILED. 1 passed; 1 failed; 0 ignored; 0 measured; 0 filtered out; finished in 0.01s
//   (an empty line)
#ifndef XARU_TEST_SRC_TEXT_REPORT_HPP_
#define XARU_TEST_SRC_TEXT_REPORT_HPP_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report_writer.hpp"
#include "xaru_debug/text_sink.hpp"

namespace xaru_test::detail {

/// "1 test", "2 tests", "0 benchmarks": `count` and `noun`, plural unless the count is 1.
[[nodiscard]] std::string count_of(std::size_t count, std::string_view noun);

/// `duration` in seconds with `decimals` decimals and an "s": "0.004s".
[[nodiscard]] std::string seconds_text(Seconds duration, int decimals);

/// Collects the failed tests of a run and writes the parts of the report that the text
/// forms share.
class TextReport {
 public:
  explicit TextReport(xaru_debug::TextSink& out) : out_(out) {}

  /// Writes the opening: an empty line and "running N tests".
  [[nodiscard]] xaru_debug::WriteResult write_opening(std::size_t test_count);
  /// Keeps a failed test for the failures section; ignores any other outcome.
  void note_outcome(const TestDescriptor& test, const TestOutcome& outcome);
  /// Writes the failures section (none when nothing failed) and the summary line.
  [[nodiscard]] xaru_debug::WriteResult write_ending(const RunSummary& summary);

 private:
  struct Failure {
    std::string name;
    std::string output;  // captured output and failure note; empty: no block
  };

  xaru_debug::TextSink& out_;
  std::vector<Failure> failures_;
};

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_TEXT_REPORT_HPP_
