// The one place that maps a report form (--format) to the writer of that form, for runs
// and for listings.
//
//   xaru_test::detail::FdSink out(STDOUT_FILENO);
//   auto writer = xaru_test::detail::make_report_writer(
//       xaru_test::detail::ReportFormat::Pretty, out, {.one_test_at_a_time = true});
#ifndef XARU_TEST_SRC_REPORT_FORMS_HPP_
#define XARU_TEST_SRC_REPORT_FORMS_HPP_

#include <memory>

#include "report_format.hpp"
#include "report_writer.hpp"
#include "xaru_debug/text_sink.hpp"

namespace xaru_test::detail {

/// What a report writer may need to know of the run besides its events.
struct ReportSettings {
  /// At most one test runs at a time, so a test's line may be started before it runs.
  bool one_test_at_a_time = true;
  /// --report-time or --ensure-time: show each test's duration and time verdict.
  bool report_time = false;
};

/// Whether this build has a writer for `format`; the command line refuses a form it lacks.
[[nodiscard]] bool has_report_form(ReportFormat format);

/// Whether a listing can be written in `format` (JUnit has no listing form).
[[nodiscard]] bool has_listing_form(ReportFormat format);

/// The run's report writer for `format`, writing to `out` (which must outlive it); null
/// when has_report_form(format) is false.
[[nodiscard]] std::unique_ptr<ReportWriter> make_report_writer(ReportFormat format,
                                                               xaru_debug::TextSink& out,
                                                               const ReportSettings& settings);

/// The listing writer for `format`, writing to `out` (which must outlive it); null when
/// has_listing_form(format) is false.
[[nodiscard]] std::unique_ptr<ListingWriter> make_listing_writer(ReportFormat format,
                                                                 xaru_debug::TextSink& out);

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_REPORT_FORMS_HPP_
