/*
 * Writes the run report for people to read: the test lines are made here, while report_ gets the
 * opening, each outcome and the ending. A line has two halves, from test_line_start and
 * outcome_text, written in one step or two. test_started and test_ended read the same setting to
 * decide this, so that the first half is written exactly once.
 */
#include "pretty_report.hpp"

namespace xaru_test::detail {
namespace {

// The first match wins, so a test that should stop and is also no_run shows just " - should stop".
std::string mode_label(const TestDescriptor& test) {
  if (test.ignore) return "";
  if (test.expected_stop.mode() != ExpectedStop::Mode::NotExpected) return " - should stop";
  if (test.compile_fail) return " - compile fail";
  if (test.no_run) return " - no run";
  return "";
}

std::string outcome_text(const TestDescriptor& test, const TestOutcome& outcome, bool report_time) {
  std::string text;
  switch (outcome.kind) {
    case TestOutcome::Kind::Passed: text = "ok"; break;
    case TestOutcome::Kind::Failed: text = "FAILED"; break;
    case TestOutcome::Kind::Ignored:
      // An ignored test did not run: it has no duration to show.
      return test.ignore_message ? "ignored, " + std::string(test.ignore_message->view())
                                 : "ignored";
  }
  if (report_time) {
    text += " <" + seconds_text(outcome.duration, 3) + ">";
    // Slow and Critical share this mark, and it appears only along with the duration.
    if (outcome.time_verdict != TimeVerdict::WithinLimits) text += " (slow)";
  }
  return text;
}

}  // namespace

std::string test_line_start(const TestDescriptor& test) {
  return "test " + std::string(test.name.view()) + mode_label(test) + " ... ";
}

xaru_debug::WriteResult PrettyReportWriter::suite_started(std::size_t test_count) {
  return report_.write_opening(test_count);
}

xaru_debug::WriteResult PrettyReportWriter::test_started(const TestDescriptor& test) {
  // With several tests at once, another test's line could land inside a half-written one.
  if (!settings_.one_test_at_a_time) return {};
  return out_.write(test_line_start(test));
}

xaru_debug::WriteResult PrettyReportWriter::test_ended(const TestDescriptor& test,
                                                       const TestOutcome& outcome) {
  report_.note_outcome(test, outcome);
  // An ignored test is not started, so its line is always written whole.
  const bool started = settings_.one_test_at_a_time && outcome.kind != TestOutcome::Kind::Ignored;
  // Empty when test_started has written the first half already; the newline below closes the line
  // either way.
  std::string line = started ? "" : test_line_start(test);
  line += outcome_text(test, outcome, settings_.report_time) + "\n";
  return out_.write(line);
}

xaru_debug::WriteResult PrettyReportWriter::suite_ended(const RunSummary& summary) {
  return report_.write_ending(summary);
}

}  // namespace xaru_test::detail
