/*
 * Checks that check_outcome accepts a value without a status or one whose status_code() is 0, and
 * turns other statuses into an error text naming the number.
 */
#include "xaru_test/test_result.hpp"

#include <cstdint>

#include <gtest/gtest.h>

namespace xaru_test {
namespace {

struct Status {
  std::int32_t status;
  [[nodiscard]] std::int32_t status_code() const { return status; }
};

TEST(OutcomeCheck, SucceedsOnStatusZeroOnly) {
  EXPECT_TRUE(check_outcome(NoValue{}).has_value());
  EXPECT_TRUE(check_outcome(Status{0}).has_value());
  // Negative and large statuses fail like 1 does; -1 must appear with its sign.
  for (const std::int32_t status : {1, 3, 101, 255, -1}) {
    SCOPED_TRACE(status);
    const TestResult result = check_outcome(Status{status});
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(),
              "the test's result value reported status " + std::to_string(status) + ", not 0");
  }
}

}  // namespace
}  // namespace xaru_test
