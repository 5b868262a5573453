// The pretty report (the default form): a line per test, then the failures section and
// the summary (see text_report.hpp).
//
//   test tests::a ... ok
//   test tests::b - should stop ... FAILED
//   test tests::c ... ignored, needs a device
//   test tests::d ... ok <0.004s>          (with --report-time; " (slow)" at the warning limit)
#ifndef XARU_TEST_SRC_PRETTY_REPORT_HPP_
#define XARU_TEST_SRC_PRETTY_REPORT_HPP_

#include <string>

#include "report_forms.hpp"
#include "report_writer.hpp"
#include "text_report.hpp"

namespace xaru_test::detail {

/// The name part of a test's line: "test NAME ... ", with the mode label of a test that is
/// not ignored (" - should stop", else " - compile fail", else " - no run") after the name.
[[nodiscard]] std::string test_line_start(const TestDescriptor& test);

/// With one test at a time, a test's line is started before it runs and ended after;
/// otherwise each line is written whole when its test ends.
class PrettyReportWriter final : public ReportWriter {
 public:
  PrettyReportWriter(xaru_debug::TextSink& out, const ReportSettings& settings)
      : out_(out), settings_(settings), report_(out) {}

  [[nodiscard]] xaru_debug::WriteResult suite_started(std::size_t test_count) override;
  [[nodiscard]] xaru_debug::WriteResult test_started(const TestDescriptor& test) override;
  [[nodiscard]] xaru_debug::WriteResult test_ended(const TestDescriptor& test,
                                                   const TestOutcome& outcome) override;
  [[nodiscard]] xaru_debug::WriteResult suite_ended(const RunSummary& summary) override;

 private:
  xaru_debug::TextSink& out_;
  ReportSettings settings_;
  TextReport report_;
};

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_PRETTY_REPORT_HPP_
