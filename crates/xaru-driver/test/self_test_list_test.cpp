// The constant test list of the self-test executable, as built: its one descriptor's values,
// and that its positions point at the test function's name in lib.cpp.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib.hpp"
#include "self_test_source.hpp"
#include "xaru_test/test_descriptor.hpp"

namespace {

using xaru_driver::SELF_TESTS;
using xaru_test::TestDescriptor;

TEST(SelfTestList, HoldsTheFramingTestWithItsRegistration) {
  ASSERT_EQ(xaru_driver::SELF_TEST_COUNT, 1u);
  ASSERT_NE(SELF_TESTS[0], nullptr);
  const TestDescriptor& test = *SELF_TESTS[0];
  EXPECT_EQ(test.name.view(), "tests::framing_marks_final_packet");
  EXPECT_FALSE(test.ignore);
  EXPECT_FALSE(test.ignore_message.has_value());
  EXPECT_EQ(test.source_path.view(), xaru_driver_test::SELF_TEST_SOURCE_PATH);
  EXPECT_EQ(test.expected_stop.mode(), xaru_test::ExpectedStop::Mode::NotExpected);
  EXPECT_FALSE(test.compile_fail);
  EXPECT_FALSE(test.no_run);
  EXPECT_EQ(test.kind, xaru_test::TestKind::Unit);
  EXPECT_TRUE(test.function.is_plain());
}

// The four positions are read off lib.cpp itself, so that moving the test function without
// moving them fails here.
TEST(SelfTestList, PositionsSpanTheTestFunctionsNameInItsHead) {
  const TestDescriptor& test = *SELF_TESTS[0];
  const xaru_driver_test::NameSpan name = xaru_driver_test::self_test_name_in_head();
  EXPECT_EQ(test.start_line, name.start.line);
  EXPECT_EQ(test.start_column, name.start.column);
  EXPECT_EQ(test.end_line, name.end.line);
  EXPECT_EQ(test.end_column, name.end.column);
  EXPECT_EQ(test.end_column - test.start_column, 26u);

  const std::vector<std::string> lines = xaru_driver_test::self_test_source_lines();
  ASSERT_GE(lines.size(), test.start_line);
  ASSERT_GE(test.start_line, 1u);
  ASSERT_GE(test.start_column, 1u);
  EXPECT_EQ(
      lines[test.start_line - 1].substr(test.start_column - 1, test.end_column - test.start_column),
      "framing_marks_final_packet");
}

// The descriptor's function is the wrapper: over the library's framing the self-test
// returns, and the wrapper gives success.
TEST(SelfTestList, FunctionPassesOverTheLibrarysFraming) {
  const xaru_test::TestResult result = SELF_TESTS[0]->function();
  EXPECT_TRUE(result.has_value()) << result.error();
}

}  // namespace
