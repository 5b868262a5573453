// The runner's report as a sequence of events. Each output form (pretty, terse, JSON,
// JUnit XML) is one ReportWriter over the same events, so a form is added without touching
// the run; a listing is the same for ListingWriter.
//
// Every event returns the sink's failure of its first failed write, and the runner ends
// the run with an error at the first failure; a writer writes nothing after a failure.
#ifndef XARU_TEST_SRC_REPORT_WRITER_HPP_
#define XARU_TEST_SRC_REPORT_WRITER_HPP_

#include <chrono>
#include <cstddef>
#include <string>

#include "xaru_debug/write_result.hpp"
#include "xaru_test/test_descriptor.hpp"

namespace xaru_test::detail {

using Seconds = std::chrono::duration<double>;

/// How a test's run took against its kind's duration limits (see --report-time).
enum class TimeVerdict { WithinLimits, Slow, Critical };

/// How one test ended.
struct TestOutcome {
  enum class Kind { Passed, Failed, Ignored };

  Kind kind = Kind::Passed;
  /// A failure text the report shows (a test that should have stopped and did not, a stop
  /// without the expected text); empty when there is none to show.
  std::string message;
  /// What the test's reports wrote while its output was captured.
  std::string captured_output;
  Seconds duration{};
  /// Only judged when the runner is told to report or enforce durations.
  TimeVerdict time_verdict = TimeVerdict::WithinLimits;
};

/// The counts of a finished run.
struct RunSummary {
  std::size_t passed = 0;
  std::size_t failed = 0;
  std::size_t ignored = 0;
  std::size_t measured = 0;
  std::size_t filtered_out = 0;
  Seconds duration{};

  [[nodiscard]] bool succeeded() const { return failed == 0; }
};

/// One output form of a run.
class ReportWriter {
 public:
  ReportWriter() = default;
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;
  virtual ~ReportWriter();

  /// Before the first test: `test_count` tests will run or be reported as ignored.
  [[nodiscard]] virtual xaru_debug::WriteResult suite_started(std::size_t test_count) = 0;
  /// A test starts to run (not sent for an ignored test).
  [[nodiscard]] virtual xaru_debug::WriteResult test_started(const TestDescriptor& test) = 0;
  /// A test ended, or was skipped as ignored.
  [[nodiscard]] virtual xaru_debug::WriteResult test_ended(const TestDescriptor& test,
                                                           const TestOutcome& outcome) = 0;
  /// After the last test.
  [[nodiscard]] virtual xaru_debug::WriteResult suite_ended(const RunSummary& summary) = 0;
};

/// One output form of a listing (--list).
class ListingWriter {
 public:
  ListingWriter() = default;
  ListingWriter(const ListingWriter&) = delete;
  ListingWriter& operator=(const ListingWriter&) = delete;
  virtual ~ListingWriter();

  [[nodiscard]] virtual xaru_debug::WriteResult listing_started(std::size_t test_count) = 0;
  [[nodiscard]] virtual xaru_debug::WriteResult test_listed(const TestDescriptor& test) = 0;
  /// `filtered_out`: the tests that the filters left out of the listing.
  [[nodiscard]] virtual xaru_debug::WriteResult listing_ended(std::size_t listed,
                                                              std::size_t filtered_out) = 0;
};

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_REPORT_WRITER_HPP_
