// The forms in which the runner writes its report and its listing (--format).
#ifndef XARU_TEST_SRC_REPORT_FORMAT_HPP_
#define XARU_TEST_SRC_REPORT_FORMAT_HPP_

namespace xaru_test::detail {

/// pretty: a line per test; terse: a character per test; json: a JSON object per event;
/// junit: one JUnit XML document (runs only, no listing).
enum class ReportFormat { Pretty, Terse, Json, Junit };

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_REPORT_FORMAT_HPP_
