// The run's report as JUnit XML, for CI systems: written whole after the last test, as an
// XML declaration and a `testsuites` root with one `testsuite` named after the program.
// Its layout is documented in REPORT_FORMATS.md.
//
//   xaru_debug::StringSink out;
//   xaru_test::detail::JunitReportWriter writer(out, "xaru_driver_selftest");
//   (void)writer.suite_started(1);  // writes nothing yet
#ifndef XARU_TEST_SRC_JUNIT_REPORT_WRITER_HPP_
#define XARU_TEST_SRC_JUNIT_REPORT_WRITER_HPP_

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report_writer.hpp"
#include "xaru_debug/text_sink.hpp"

namespace xaru_test::detail {

/// Where a test stands in the XML report.
struct JunitCaseName {
  std::string classname;
  std::string name;

  friend bool operator==(const JunitCaseName&, const JunitCaseName&) = default;
};

/// For a unit test, the name before its last "::" is the class and the rest the name (a
/// name without "::" has `suite_name` as its class); for the other kinds the class is the
/// kind ("integration", "documentation", "unspecified") and the name is whole. The texts
/// are as given, not yet made fit for XML.
[[nodiscard]] JunitCaseName junit_case_name(const TestDescriptor& test,
                                            std::string_view suite_name);

/// Seconds with six decimals and a dot, whatever the C or C++ locale says: "0.001250".
[[nodiscard]] std::string junit_seconds(Seconds duration);

/// Collects the outcomes and writes the document at suite_ended, its test cases in the order
/// of the tests' names whatever order they ended in, so that a run gives the same document
/// at any thread count.
class JunitReportWriter final : public ReportWriter {
 public:
  /// `out` must outlive the writer; `suite_name` names the test suite (the program).
  JunitReportWriter(xaru_debug::TextSink& out, std::string suite_name)
      : out_(out), suite_name_(std::move(suite_name)) {}

  /// Writes nothing: the document is written whole at the end.
  [[nodiscard]] xaru_debug::WriteResult suite_started(std::size_t test_count) override;
  /// Writes nothing.
  [[nodiscard]] xaru_debug::WriteResult test_started(const TestDescriptor& test) override;
  /// Writes nothing; the outcome is kept for the document.
  [[nodiscard]] xaru_debug::WriteResult test_ended(const TestDescriptor& test,
                                                   const TestOutcome& outcome) override;
  /// Writes the document.
  [[nodiscard]] xaru_debug::WriteResult suite_ended(const RunSummary& summary) override;

 private:
  struct Case {
    std::string test_name;
    JunitCaseName name;
    TestOutcome::Kind kind;
    Seconds duration;
    std::string message;  // the failure text, or the ignore message
    std::string output;   // a failed test's captured output
  };

  xaru_debug::TextSink& out_;
  std::string suite_name_;
  std::vector<Case> cases_;
};

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_JUNIT_REPORT_WRITER_HPP_
