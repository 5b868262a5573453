/*
 * Writes one character as each test ends and leaves the opening, the failures and the summary to
 * the shared text report, which writes to the same sink.
 */
#include "terse_report.hpp"

namespace xaru_test::detail {

xaru_debug::WriteResult TerseReportWriter::suite_started(std::size_t test_count) {
  return report_.write_opening(test_count);
}

xaru_debug::WriteResult TerseReportWriter::test_started(const TestDescriptor&) { return {}; }

xaru_debug::WriteResult TerseReportWriter::test_ended(const TestDescriptor& test,
                                                      const TestOutcome& outcome) {
  // Noted before the character is written, because the failures section at the end is built from
  // these notes.
  report_.note_outcome(test, outcome);
  switch (outcome.kind) {
    case TestOutcome::Kind::Passed: return out_.write(".");
    case TestOutcome::Kind::Failed: return out_.write("F");
    case TestOutcome::Kind::Ignored: return out_.write("i");
  }
  return {};
}

xaru_debug::WriteResult TerseReportWriter::suite_ended(const RunSummary& summary) {
  // Closes the row of characters, which has no line end of its own.
  if (auto written = out_.write("\n"); !written) return written;
  return report_.write_ending(summary);
}

}  // namespace xaru_test::detail
