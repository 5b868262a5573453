// Running one test: its function called on the current thread, its reports captured or
// not, and its ending (return, stop, exception) judged against its expected-stop mode.
//
//   xaru_test::detail::TestOutcome outcome =
//       xaru_test::detail::execute_test(descriptor, xaru_test::detail::Capture::On);
//   if (outcome.kind == xaru_test::detail::TestOutcome::Kind::Failed) { ... }
#ifndef XARU_TEST_SRC_TEST_EXECUTION_HPP_
#define XARU_TEST_SRC_TEST_EXECUTION_HPP_

#include "report_capture.hpp"
#include "report_writer.hpp"
#include "xaru_test/test_descriptor.hpp"

namespace xaru_test::detail {

/// Calls the test's function on the current thread and returns its outcome, Passed or
/// Failed as judge_ending says, with the run's duration (time verdict left WithinLimits).
/// Nothing escapes: a Stop ends the test, and any other exception fails it, its
/// description reported on the test's thread like a stop's report.
[[nodiscard]] TestOutcome execute_test(const TestDescriptor& test, Capture capture);

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_TEST_EXECUTION_HPP_
