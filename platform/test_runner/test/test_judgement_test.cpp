/*
 * Table-driven checks of judge_ending, which turns a test's expected-stop mode and the way it
 * ended into a verdict of kind and message. Endings are built by hand and passed in beside a
 * descriptor from with_mode, so no test has to stop or throw for real. Both kind and message are
 * compared in full.
 */
#include "test_judgement.hpp"

#include <string>

#include <gtest/gtest.h>

namespace xaru_test::detail {
namespace {

using Kind = TestOutcome::Kind;

TestResult passes() { return {}; }

TestDescriptor with_mode(ExpectedStop expected, xaru_debug::StaticText path) {
  return {.name = "tests::judged",
          .source_path = path,
          .start_line = 684,
          .start_column = 8,
          .end_line = 684,
          .end_column = 34,
          .expected_stop = expected,
          .function = TestFunction::plain(&passes)};
}

TEST(TestJudgement, JudgesEveryEndingInEveryMode) {
  const ExpectedStop not_expected = ExpectedStop::not_expected();
  const ExpectedStop expected = ExpectedStop::expected();
  const ExpectedStop with_text = ExpectedStop::expected_with_text("tile table");
  const std::string did_not_stop = "test did not stop as expected at crates/x/src/lib.cpp:684:8";
  struct Case {
    const char* name;
    ExpectedStop mode;
    Ending ending;
    Kind kind;
    std::string message;
  };
  // An empty message beside Failed is deliberate: a plain failure, stop or throw gets no extra
  // text from the judgement. A throw does not count as an expected stop. With expected text,
  // containment is enough: "the tile table is corrupt" passes, while "tile tabl\ne" fails and its
  // newline is shown escaped, keeping the message on one line.
  const Case cases[] = {
      {"returned success", not_expected, Returned{true}, Kind::Passed, ""},
      {"returned a failure text, not shown", not_expected, Returned{false}, Kind::Failed, ""},
      {"stopped", not_expected, Stopped{"tile table is corrupt"}, Kind::Failed, ""},
      {"threw", not_expected, Threw{}, Kind::Failed, ""},
      {"expected: stopped", expected, Stopped{""}, Kind::Passed, ""},
      {"expected: returned success", expected, Returned{true}, Kind::Failed, did_not_stop},
      {"expected: returned a failure text", expected, Returned{false}, Kind::Failed, did_not_stop},
      {"expected: threw", expected, Threw{}, Kind::Failed, ""},
      {"text: contained", with_text, Stopped{"the tile table is corrupt"}, Kind::Passed, ""},
      {"text: the whole message", with_text, Stopped{"tile table"}, Kind::Passed, ""},
      {"text: missing", with_text, Stopped{"tile tabl\ne"}, Kind::Failed,
       "the stop's message did not contain the expected text\n"
       " stop message: \"tile tabl\\ne\"\n"
       "expected text: \"tile table\""},
      {"text: returned", with_text, Returned{true}, Kind::Failed, did_not_stop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Verdict verdict = judge_ending(with_mode(c.mode, "crates/x/src/lib.cpp"), c.ending);
    EXPECT_EQ(verdict.kind, c.kind);
    EXPECT_EQ(verdict.message, c.message);
  }
}

TEST(TestJudgement, NamesNoLocationWithoutAPath) {
  const Verdict verdict = judge_ending(with_mode(ExpectedStop::expected(), ""), Returned{true});
  EXPECT_EQ(verdict.kind, Kind::Failed);
  EXPECT_EQ(verdict.message, "test did not stop as expected");
}

}  // namespace
}  // namespace xaru_test::detail
