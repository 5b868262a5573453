#include "xaru_runtime/check.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Check, EqualityStopCarriesBothValues) {
  try {
    XARU_CHECK_EQ(3072u, 2048u);
    FAIL() << "the check did not stop";
  } catch (const xaru_runtime::Stop& stop) {
    EXPECT_EQ(stop.message(), "assertion failed: left == right\n  left: 3072\n right: 2048");
    EXPECT_STREQ(stop.location().file_name(), "platform/runtime/test/check_test.cpp");
  }
}

}  // namespace
