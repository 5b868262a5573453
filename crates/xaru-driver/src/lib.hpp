// The driver library's self-tests as the test runner sees them, and the entry of the
// self-test executable, which hands them to the runner. Only that executable (and the tests
// of its test list) is built with them; the library that consumers link holds none.
//
//   int main(int argc, char** argv) {
//     return xaru_runtime::run_process(argc, argv, &xaru_driver::main);
//   }
#ifndef XARU_DRIVER_SRC_LIB_HPP_
#define XARU_DRIVER_SRC_LIB_HPP_

#include <cstddef>

#include "xaru_test/test_descriptor.hpp"

namespace xaru_driver {

namespace tests {

/// Frames 993 bytes of 0x5A for physical tile 17 and checks the two frames it yields; the
/// first check that fails stops the test with its report.
void framing_marks_final_packet();

}  // namespace tests

/// The number of the library's self-tests.
inline constexpr std::size_t SELF_TEST_COUNT = 1;

/// The constant test list: one descriptor per self-test, fixed when the program is built.
extern const xaru_test::TestDescriptor* const SELF_TESTS[SELF_TEST_COUNT];

/// Hands SELF_TESTS to the test runner, which then governs the run: its command line, the
/// report and the exit status. Returns when no selected test failed, or after the runner's
/// help text or listing; otherwise the runner ends the process with status 101.
void main();

}  // namespace xaru_driver

#endif  // XARU_DRIVER_SRC_LIB_HPP_
