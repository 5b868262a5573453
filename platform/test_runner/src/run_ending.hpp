// How the runner ends the process when a run does not succeed: with the failure exit
// status, after all test threads have been joined, and never returning to the caller.
//
//   if (!written) xaru_test::detail::end_run_with_error("cannot write the test report: ...");
#ifndef XARU_TEST_SRC_RUN_ENDING_HPP_
#define XARU_TEST_SRC_RUN_ENDING_HPP_

#include <string_view>

namespace xaru_test::detail {

/// Ends the process with FAILURE_EXIT_STATUS. Call it with no test thread running.
[[noreturn]] void end_failed_run();

/// Writes `text` whole to standard error (dropped when that fails: nowhere is left to say
/// so), then ends the process as end_failed_run does.
[[noreturn]] void end_run_with_message(std::string_view text);

/// Writes "error: MESSAGE" and a line end to standard error, then ends the process as
/// end_failed_run does.
[[noreturn]] void end_run_with_error(std::string_view message);

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_RUN_ENDING_HPP_
