// The self-test executable as a user runs it: the runner's command line selects, lists or
// refuses, and the one test is reported under its registered name.
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "self_test_run.hpp"
#include "self_test_source.hpp"

namespace {

using xaru_driver_test::run_self_test;
using xaru_driver_test::SELF_TEST_NAME;
using xaru_driver_test::self_test_program;

const std::string PASSED_LINE = "test " + std::string(SELF_TEST_NAME) + " ... ok\n";

// The summary line of a run that failed no test.
std::regex passed_summary(int passed, int filtered_out) {
  return std::regex("\ntest result: ok\\. " + std::to_string(passed) +
                    " passed; 0 failed; 0 ignored; 0 measured; " + std::to_string(filtered_out) +
                    " filtered out; finished in [0-9]+\\.[0-9]{2}s\n");
}

// Without arguments the one test runs, named exactly as registered, with no mode label,
// and the run ends with status 0.
TEST(SelfTestProgram, RunsTheTestUnderItsNameWithoutArguments) {
  const auto outcome = run_self_test(self_test_program(), {});
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_TRUE(outcome.output.starts_with("\nrunning 1 test\n" + PASSED_LINE)) << outcome.output;
  EXPECT_TRUE(std::regex_search(outcome.output, passed_summary(1, 0))) << outcome.output;
  EXPECT_EQ(outcome.error_output, "");
}

// Name filters match any part of the name, or with --exact only the whole of it; the
// runner's other selections leave the one test, which is neither ignored nor expected to
// stop, as it is or drop it. A run that selects nothing ends with status 0.
TEST(SelfTestProgram, SelectsByTheRunnersOptions) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    bool runs;
  };
  const Case cases[] = {
      {"the function's name", {"framing_marks_final_packet"}, true},
      {"the namespace", {"tests::"}, true},
      {"a part within the name", {"marks_final"}, true},
      {"the whole name", {"tests::framing_marks_final_packet"}, true},
      {"no part of the name", {"framing_marks_first_packet"}, false},
      {"exact, the whole name", {"--exact", "tests::framing_marks_final_packet"}, true},
      {"exact, the function's name", {"--exact", "framing_marks_final_packet"}, false},
      {"only ignored tests", {"--ignored"}, false},
      {"ignored tests included", {"--include-ignored"}, true},
      {"tests expected to stop left out", {"--exclude-should-stop"}, true},
      {"skipped by a part of the name", {"--skip", "final_packet"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto outcome = run_self_test(self_test_program(), c.arguments);
    EXPECT_EQ(outcome.exit_status, 0);
    if (c.runs) {
      EXPECT_TRUE(outcome.output.starts_with("\nrunning 1 test\n" + PASSED_LINE)) << outcome.output;
      EXPECT_TRUE(std::regex_search(outcome.output, passed_summary(1, 0))) << outcome.output;
    } else {
      EXPECT_TRUE(outcome.output.starts_with("\nrunning 0 tests\n")) << outcome.output;
      EXPECT_TRUE(std::regex_search(outcome.output, passed_summary(0, 1))) << outcome.output;
    }
    EXPECT_EQ(outcome.error_output, "");
  }
}

// The listing names the one test by its registered name, as a test, not a benchmark.
TEST(SelfTestProgram, ListsTheTestAsATest) {
  const auto outcome = run_self_test(self_test_program(), {"--list"});
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(outcome.output, std::string(SELF_TEST_NAME) + ": test\n\n1 test, 0 benchmarks\n");
}

// The machine-readable listing carries every value of the descriptor, its positions those
// of the test function's name in lib.cpp.
TEST(SelfTestProgram, JsonListingCarriesTheDescriptor) {
  const auto outcome = run_self_test(self_test_program(), {"--list", "--format", "json"});
  EXPECT_EQ(outcome.exit_status, 0);
  std::vector<nlohmann::json> events;
  std::istringstream lines(outcome.output);
  for (std::string line; std::getline(lines, line);) {
    events.push_back(nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false));
    ASSERT_FALSE(events.back().is_discarded()) << line;
  }
  ASSERT_EQ(events.size(), 3u) << outcome.output;
  EXPECT_EQ(events[0]["event"], "discovery");
  EXPECT_EQ(events[0]["test_count"], 1);

  const xaru_driver_test::NameSpan name = xaru_driver_test::self_test_name_in_head();
  const nlohmann::json expected = {
      {"type", "test"},
      {"event", "discovered"},
      {"name", SELF_TEST_NAME},
      {"kind", "unit"},
      {"ignore", false},
      {"ignore_message", nullptr},
      {"source_path", xaru_driver_test::SELF_TEST_SOURCE_PATH},
      {"start_line", name.start.line},
      {"start_col", name.start.column},
      {"end_line", name.end.line},
      {"end_col", name.end.column},
      {"expected_stop", "not_expected"},
      {"compile_fail", false},
      {"no_run", false},
  };
  EXPECT_EQ(events[1], expected) << events[1].dump();
  EXPECT_EQ(events[2]["event"], "completed");
  EXPECT_EQ(events[2]["tests"], 1);
  EXPECT_EQ(events[2]["benchmarks"], 0);
}

// A command line that the runner refuses ends the run with status 101, after a message on
// standard error, and runs nothing.
TEST(SelfTestProgram, RefusesAnInvalidOption) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--no-such-option"}, std::vector<std::string>{"--exact", "-Z"}}) {
    SCOPED_TRACE(arguments.front());
    const auto outcome = run_self_test(self_test_program(), arguments);
    EXPECT_EQ(outcome.exit_status, 101);
    EXPECT_NE(outcome.error_output, "");
    EXPECT_EQ(outcome.output.find(PASSED_LINE), std::string::npos) << outcome.output;
  }
}

}  // namespace
