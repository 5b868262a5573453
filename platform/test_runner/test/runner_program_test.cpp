#include <gtest/gtest.h>

#include <string>

#include "xaru_runtime_testing/run_program.hpp"

namespace {

TEST(RunnerProgram, RunsEveryTestAndEndsWithFailureStatus) {
  xaru_runtime_testing::ProgramRun run;
  run.program = XARU_TEST_RUNNER_PROGRAM;
  const auto outcome = xaru_runtime_testing::run_program(run);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->exit_status, 101);
  EXPECT_NE(outcome->output.find(
                "test result: FAILED. 10 passed; 8 failed; 2 ignored; 0 measured; 0 filtered out;"),
            std::string::npos)
      << outcome->output;
}

}  // namespace
