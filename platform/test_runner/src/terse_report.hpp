// The terse report (--format terse, -q): a character per test ("." passed, "F" failed,
// "i" ignored), a line end, then the failures section and the summary (text_report.hpp).
//
//   running 3 tests
//   .Fi
//
//   xaru_test::detail::FdSink out(STDOUT_FILENO);
//   xaru_test::detail::TerseReportWriter writer(out);
#ifndef XARU_TEST_SRC_TERSE_REPORT_HPP_
#define XARU_TEST_SRC_TERSE_REPORT_HPP_

#include "report_writer.hpp"
#include "text_report.hpp"

namespace xaru_test::detail {

/// Writes nothing when a test starts, so it reads the same whatever the number of threads.
class TerseReportWriter final : public ReportWriter {
 public:
  explicit TerseReportWriter(xaru_debug::TextSink& out) : out_(out), report_(out) {}

  [[nodiscard]] xaru_debug::WriteResult suite_started(std::size_t test_count) override;
  [[nodiscard]] xaru_debug::WriteResult test_started(const TestDescriptor& test) override;
  [[nodiscard]] xaru_debug::WriteResult test_ended(const TestDescriptor& test,
                                                   const TestOutcome& outcome) override;
  [[nodiscard]] xaru_debug::WriteResult suite_ended(const RunSummary& summary) override;

 private:
  xaru_debug::TextSink& out_;
  TextReport report_;
};

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_TERSE_REPORT_HPP_
