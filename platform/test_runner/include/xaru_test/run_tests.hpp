// The runner's entry for a constant test list. From the call on, the runner owns the run:
// its command line (the process's own arguments, see xaru_runtime::process_arguments), the
// choice of tests, the threads, the report on standard output and the exit status.
//
//   constexpr xaru_test::TestDescriptor framing_test{...};
//   constexpr const xaru_test::TestDescriptor* TESTS[] = {&framing_test};
//   void entry() { xaru_test::run_constant_tests(TESTS, 1); }
//   int main(int argc, char** argv) { return xaru_runtime::run_process(argc, argv, &entry); }
//
// Run it under xaru_runtime::run_process, which captures the arguments and makes the
// standard streams safe to write (a reader of standard output that goes away then fails a
// write with EPIPE, which the runner reports, instead of killing the process).
#ifndef XARU_TEST_RUN_TESTS_HPP_
#define XARU_TEST_RUN_TESTS_HPP_

#include <cstddef>

#include "xaru_test/test_descriptor.hpp"

namespace xaru_test {

/// The exit status of a run that did not succeed: a test failed, the command line was
/// invalid, a listed function was not plain, or the report could not be written.
inline constexpr int FAILURE_EXIT_STATUS = 101;

/// Copies the `count` descriptors of `tests`, reads the command line, then runs, lists or
/// prints help as it asks. Returns when no selected test failed, after a listing and after
/// the help text; otherwise ends the process with FAILURE_EXIT_STATUS and does not return.
/// A descriptor whose function is not plain ends the process the same way, with a
/// diagnostic naming the test on standard error, before any test runs.
void run_constant_tests(const TestDescriptor* const* tests, std::size_t count);

}  // namespace xaru_test

#endif  // XARU_TEST_RUN_TESTS_HPP_
