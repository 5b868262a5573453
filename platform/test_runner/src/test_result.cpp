/*
 * Zero becomes success; any other status, such as 3, becomes an error text naming it.
 */
#include "xaru_test/test_result.hpp"

#include <string>

namespace xaru_test {

TestResult check_status(std::int32_t status) {
  if (status == 0) return {};
  return std::unexpected("the test's result value reported status " + std::to_string(status) +
                         ", not 0");
}

}  // namespace xaru_test
