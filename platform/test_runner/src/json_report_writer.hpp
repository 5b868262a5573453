// The run's report as JSON: one object per line, one line per event, for CI systems and
// editors. The events and their fields are documented in REPORT_FORMATS.md.
//
//   xaru_debug::StringSink out;
//   xaru_test::detail::JsonReportWriter writer(out);
//   (void)writer.suite_started(1);  // {"type":"suite","event":"started",...}
#ifndef XARU_TEST_SRC_JSON_REPORT_WRITER_HPP_
#define XARU_TEST_SRC_JSON_REPORT_WRITER_HPP_

#include <cstddef>

#include "report_writer.hpp"
#include "xaru_debug/text_sink.hpp"

namespace xaru_test::detail {

/// Writes each event as it comes, as one line; nothing is held back.
class JsonReportWriter final : public ReportWriter {
 public:
  /// `out` must outlive the writer.
  explicit JsonReportWriter(xaru_debug::TextSink& out) : out_(out) {}

  [[nodiscard]] xaru_debug::WriteResult suite_started(std::size_t test_count) override;
  [[nodiscard]] xaru_debug::WriteResult test_started(const TestDescriptor& test) override;
  [[nodiscard]] xaru_debug::WriteResult test_ended(const TestDescriptor& test,
                                                   const TestOutcome& outcome) override;
  [[nodiscard]] xaru_debug::WriteResult suite_ended(const RunSummary& summary) override;

 private:
  xaru_debug::TextSink& out_;
};

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_JSON_REPORT_WRITER_HPP_
