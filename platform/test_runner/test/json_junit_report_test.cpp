// The JSON report, the JSON listing and the JUnit XML report of whole test programs, run as
// child processes: every event and field is checked against the programs' descriptors and
// outcomes, the XML through junitparser (a consumer of JUnit files) and xmllint.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "json_junit_test_support.hpp"
#include "xaru_runtime_testing/run_program.hpp"

namespace {

using nlohmann::json;
using xaru_runtime_testing::ProgramOutcome;
using xaru_runtime_testing::StreamSetup;
using xaru_test_testing::parse_json_lines;

// Runs a test program as a child process and gives back its output and how it ended. If the child
// cannot be run, the test is marked as failed and an empty outcome is returned, so the caller goes
// on to its own checks without touching a missing value.
ProgramOutcome run(const char* program, std::vector<std::string> arguments,
                   StreamSetup stdout_setup = StreamSetup::Capture) {
  xaru_runtime_testing::ProgramRun child;
  child.program = program;
  child.arguments = std::move(arguments);
  child.stdout_setup = stdout_setup;
  // The thread count and capture come from the command line alone.
  child.environment = {{"XARU_TEST_THREADS", std::nullopt}, {"XARU_TEST_NOCAPTURE", std::nullopt}};
#ifdef XARU_TEST_LOCALE_DIR
  // LOCPATH is where glibc looks for locale data, which lets the forms program's setlocale find
  // de_DE.UTF-8 even if the system has not installed it.
  child.environment.push_back({"LOCPATH", XARU_TEST_LOCALE_DIR});
#endif
  auto outcome = xaru_runtime_testing::run_program(child);
  EXPECT_TRUE(outcome.has_value()) << outcome.error().message();
  return outcome ? std::move(*outcome) : ProgramOutcome{};
}

// What the runner's test program holds and how each of its tests ends, in name order.
struct ProgramTest {
  const char* name;
  const char* event;    // ok, failed or ignored
  const char* message;  // the shown failure text or the ignore message; null for none
  const char* output;   // a text the captured output of a failed test contains; null: empty
};

// Holds 20 tests: 10 ok, 8 failed and 2 ignored. The tests below use these counts as plain numbers
// and walk the rows by index, so a new row must go in at its place in name order and the numbers
// must change with it.
const ProgramTest RUNNER_PROGRAM_TESTS[] = {
    {"doc::passes", "ok", nullptr, nullptr},
    {"integration::passes", "ok", nullptr, nullptr},
    {"tests::compile_fail", "ok", nullptr, nullptr},
    {"tests::compile_fail_and_no_run", "ok", nullptr, nullptr},
    {"tests::fails_check", "failed", nullptr, "assertion failed: frames == 2"},
    {"tests::fails_outcome_check", "failed", nullptr, nullptr},
    {"tests::ignored", "ignored", nullptr, nullptr},
    {"tests::ignored_with_message", "ignored", "needs a device", nullptr},
    {"tests::no_run", "ok", nullptr, nullptr},
    {"tests::passes", "ok", nullptr, nullptr},
    {"tests::passes_outcome_check", "ok", nullptr, nullptr},
    {"tests::returns_failure_text", "failed", nullptr, nullptr},
    {"tests::should_stop", "ok", nullptr, nullptr},
    {"tests::should_stop_but_returns", "failed",
     "test did not stop as expected at platform/test_runner/test/runner_program.cpp:31:12",
     nullptr},
    {"tests::should_stop_but_returns_no_path", "failed", "test did not stop as expected", nullptr},
    {"tests::should_stop_with_other_text", "failed",
     "the stop's message did not contain the expected text\n"
     " stop message: \"frame count is wrong\"\n"
     "expected text: \"tile table\"",
     "frame count is wrong"},
    {"tests::should_stop_with_text", "ok", nullptr, nullptr},
    {"tests::throws", "failed", nullptr, "the device went away"},
    {"tests::throws_no_exception_type", "failed", nullptr, "not a std::exception"},
    {"unspecified::passes", "ok", nullptr, nullptr},
};

// Gives null for a name that is not in the table, which callers treat as a failure: the program
// reported a test nobody expects.
const ProgramTest* find_program_test(std::string_view name) {
  for (const ProgramTest& test : RUNNER_PROGRAM_TESTS) {
    if (name == test.name) return &test;
  }
  return nullptr;
}

// Checks an event that ends a test, whatever the outcome. The name is left to the caller, which
// used it to choose `expected`. The fields are counted along the way, so that one nobody asked for
// shows up as a wrong size at the end.
void expect_test_ended(const json& event, const ProgramTest& expected) {
  SCOPED_TRACE(expected.name);
  EXPECT_EQ(event["type"], "test");
  EXPECT_EQ(event["event"], expected.event);
  ASSERT_TRUE(event["exec_time"].is_number()) << event;
  EXPECT_GE(event["exec_time"].get<double>(), 0.0);
  // Type, event, name and exec_time are there for any outcome. An ignored test without a message
  // stays at 4, while tests::should_stop_with_other_text has a message and an output and reaches
  // 6.
  std::size_t fields = 4;
  if (expected.message != nullptr) {
    ++fields;
    // A missing message reads as "(none)" and so fails as a plain mismatch.
    EXPECT_EQ(event.value("message", "(none)"), expected.message);
  }
  if (std::string_view(expected.event) == "failed") {
    // A failed test has the output field even when it captured nothing; the field is then an empty
    // string.
    ++fields;
    ASSERT_TRUE(event["output"].is_string()) << event;
    const std::string output = event["output"];
    if (expected.output == nullptr) {
      EXPECT_EQ(output, "");
    } else {
      EXPECT_NE(output.find(expected.output), std::string::npos) << output;
    }
  }
  EXPECT_EQ(event.size(), fields) << event;
}

// Checks the last event of a run. The verdict depends on the failures alone: ignored or
// filtered-out tests still leave it "ok".
void expect_run_summary(const json& event, std::size_t passed, std::size_t failed,
                        std::size_t ignored, std::size_t filtered_out) {
  EXPECT_EQ(event["type"], "suite");
  EXPECT_EQ(event["event"], failed == 0 ? "ok" : "failed");
  EXPECT_EQ(event["passed"], passed);
  EXPECT_EQ(event["failed"], failed);
  EXPECT_EQ(event["ignored"], ignored);
  EXPECT_EQ(event["measured"], 0);
  EXPECT_EQ(event["filtered_out"], filtered_out);
  EXPECT_TRUE(event["exec_time"].is_number());
  // Seven fields besides the type, all checked above; a larger size means a field this function
  // does not know.
  EXPECT_EQ(event.size(), 8u) << event;
}

// One thread: every test's started event, then its outcome, in name order.
TEST(JsonReport, ReportsEveryTestOfTheRunnerProgramInOrder) {
  const ProgramOutcome outcome =
      run(XARU_TEST_RUNNER_PROGRAM, {"--format", "json", "--test-threads", "1"});
  // A run with failed tests ends with status 101.
  EXPECT_EQ(outcome.exit_status, 101) << outcome.error_output;
  const std::vector<json> events = parse_json_lines(outcome.output);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(
      events.front(),
      (json{{"type", "suite"}, {"event", "started"}, {"test_count", 20}, {"format_version", 1}}));
  // Index 0 is the suite's started event. The position has to be counted, because an ignored test
  // yields one event and the others two.
  std::size_t at = 1;
  for (const ProgramTest& test : RUNNER_PROGRAM_TESTS) {
    SCOPED_TRACE(test.name);
    if (std::string_view(test.event) != "ignored") {
      // Stops the test when the output ends early, before the index runs past the vector.
      ASSERT_LT(at, events.size());
      EXPECT_EQ(events[at++], (json{{"type", "test"}, {"event", "started"}, {"name", test.name}}));
    }
    ASSERT_LT(at, events.size());
    EXPECT_EQ(events[at]["name"], test.name);
    expect_test_ended(events[at++], test);
  }
  // Nothing may stand between the last outcome and the summary. Here 1 + 18 * 2 + 2 = 39 events
  // come first, and the summary is the 40th.
  ASSERT_EQ(at + 1, events.size()) << outcome.output;
  expect_run_summary(events.back(), 10, 8, 2, 0);
}

// Many threads: outcomes come as tests end, but each test starts once, before it ends,
// and ends once.
TEST(JsonReport, ReportsEveryTestOnceAtTheDefaultThreadCount) {
  const ProgramOutcome outcome = run(XARU_TEST_RUNNER_PROGRAM, {"--format", "json"});
  EXPECT_EQ(outcome.exit_status, 101) << outcome.error_output;
  const std::vector<json> events = parse_json_lines(outcome.output);
  // The first and last events belong to the suite, and the loop below leaves both out.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.front()["event"], "started");
  std::vector<std::string> started;
  std::vector<std::string> ended;
  for (std::size_t i = 1; i + 1 < events.size(); ++i) {
    const std::string name = events[i]["name"];
    const ProgramTest* test = find_program_test(name);
    ASSERT_NE(test, nullptr) << name;
    if (events[i]["event"] == "started") {
      // With several threads the events of different tests interleave, so the order is checked per
      // name: a start that follows the same test's end fails here.
      EXPECT_EQ(std::count(ended.begin(), ended.end(), name), 0) << name;
      started.push_back(name);
      continue;
    }
    // Ignored tests are exempt because they end without having started. For the others, a count of
    // 0 is a missing start and 2 a repeated one.
    if (std::string_view(test->event) != "ignored") {
      EXPECT_EQ(std::count(started.begin(), started.end(), name), 1) << name;
    }
    expect_test_ended(events[i], *test);
    ended.push_back(name);
  }
  // Together with the lookup above and the search for duplicates below, this shows that no test is
  // missing: 20 known names, none of them twice, must be the whole table.
  EXPECT_EQ(ended.size(), std::size(RUNNER_PROGRAM_TESTS));
  std::ranges::sort(ended);
  // Equal names are neighbours only after the sort, so the sort has to come first.
  EXPECT_EQ(std::ranges::adjacent_find(ended), ended.end());
  expect_run_summary(events.back(), 10, 8, 2, 0);
}

TEST(JsonReport, CountsWhatTheFiltersLeaveOut) {
  const ProgramOutcome outcome =
      run(XARU_TEST_RUNNER_PROGRAM, {"--format", "json", "passes", "--skip", "outcome"});
  // Status 0, since the failing tests are all filtered out.
  EXPECT_EQ(outcome.exit_status, 0) << outcome.error_output;
  const std::vector<json> events = parse_json_lines(outcome.output);
  ASSERT_EQ(events.size(), 10u) << outcome.output;  // 4 tests, started and ended
  EXPECT_EQ(events.front()["test_count"], 4);
  // Five names contain "passes", and the skip takes out tests::passes_outcome_check. That leaves 4
  // of 20, so 16 are filtered out.
  expect_run_summary(events.back(), 4, 0, 0, 16);
}

// Every field of a descriptor, for descriptors that between them set each field.
struct ListedCase {
  const char* name;
  json fields;  // beyond type, event and name
};

// Builds the fields that a listed descriptor has whatever its values. `ignore_message` is a json
// so that a caller can pass either a text or null; null must appear as a value and not as a
// missing field.
json listed(const char* kind, bool ignore, json ignore_message, const char* path,
            std::size_t start_line, std::size_t start_col, std::size_t end_line,
            std::size_t end_col, const char* expected_stop, bool compile_fail, bool no_run) {
  // nlohmann::json makes an object, not an array, of a braced list whose elements are all pairs
  // starting with a string.
  return {{"kind", kind},
          {"ignore", ignore},
          {"ignore_message", ignore_message},
          {"source_path", path},
          {"start_line", start_line},
          {"start_col", start_col},
          {"end_line", end_line},
          {"end_col", end_col},
          {"expected_stop", expected_stop},
          {"compile_fail", compile_fail},
          {"no_run", no_run}};
}

TEST(JsonListing, ListsEveryDescriptorFieldOfTheRunnerProgram) {
  const ProgramOutcome outcome = run(XARU_TEST_RUNNER_PROGRAM, {"--list", "--format", "json"});
  EXPECT_EQ(outcome.exit_status, 0) << outcome.error_output;
  const std::vector<json> events = parse_json_lines(outcome.output);
  // One event per test, plus the discovery event in front and the completed event at the end.
  ASSERT_EQ(events.size(), std::size(RUNNER_PROGRAM_TESTS) + 2) << outcome.output;
  EXPECT_EQ(
      events.front(),
      (json{{"type", "suite"}, {"event", "discovery"}, {"test_count", 20}, {"format_version", 1}}));
  // Ignored tests are part of the 20, not an addition to it.
  EXPECT_EQ(events.back(), (json{{"type", "suite"},
                                 {"event", "completed"},
                                 {"tests", 20},
                                 {"benchmarks", 0},
                                 {"ignored", 2},
                                 {"filtered_out", 0}}));
  for (std::size_t i = 0; i < std::size(RUNNER_PROGRAM_TESTS); ++i) {
    // Shifted by one for the discovery event.
    EXPECT_EQ(events[i + 1]["type"], "test");
    EXPECT_EQ(events[i + 1]["event"], "discovered");
    EXPECT_EQ(events[i + 1]["name"], RUNNER_PROGRAM_TESTS[i].name);
  }

  const char* const path = "platform/test_runner/test/runner_program.cpp";
  // A descriptor without a source position lists an empty path and zeros. Where there is a
  // position, the columns are as wide as the test's own name: "passes" runs from 12 to 18,
  // "fails_check" from 12 to 23.
  const ListedCase cases[] = {
      {"tests::passes",
       listed("unit", false, nullptr, path, 31, 12, 31, 18, "not_expected", false, false)},
      {"tests::fails_check",
       listed("unit", false, nullptr, path, 33, 12, 33, 23, "not_expected", false, false)},
      {"tests::ignored_with_message",
       listed("unit", true, "needs a device", "", 0, 0, 0, 0, "expected", false, false)},
      {"tests::ignored",
       listed("unit", true, nullptr, "", 0, 0, 0, 0, "not_expected", false, false)},
      {"tests::compile_fail_and_no_run",
       listed("unit", false, nullptr, "", 0, 0, 0, 0, "not_expected", true, true)},
      {"tests::no_run",
       listed("unit", false, nullptr, "", 0, 0, 0, 0, "not_expected", false, true)},
      {"integration::passes",
       listed("integration", false, nullptr, "", 0, 0, 0, 0, "not_expected", false, false)},
      {"doc::passes",
       listed("documentation", false, nullptr, "", 0, 0, 0, 0, "not_expected", false, false)},
      {"unspecified::passes",
       listed("unspecified", false, nullptr, "", 0, 0, 0, 0, "not_expected", false, false)},
  };
  for (const ListedCase& c : cases) {
    SCOPED_TRACE(c.name);
    json expected = c.fields;
    expected["type"] = "test";
    expected["event"] = "discovered";
    expected["name"] = c.name;
    // Suite events have no name; for them value() gives null, which equals no test name, so the
    // search passes over them.
    const auto found = std::ranges::find(events, json(c.name),
                                         [](const json& e) { return e.value("name", json()); });
    ASSERT_NE(found, events.end());
    // Compares whole objects, so a missing field fails as much as a wrong or an additional one.
    EXPECT_EQ(*found, expected);
  }
  // Looked at apart from the table because this descriptor carries one more field,
  // expected_stop_text, which listed() does not build.
  const auto with_text = std::ranges::find(events, json("tests::should_stop_with_text"),
                                           [](const json& e) { return e.value("name", json()); });
  ASSERT_NE(with_text, events.end());
  EXPECT_EQ((*with_text)["expected_stop"], "expected_with_text");
  EXPECT_EQ((*with_text)["expected_stop_text"], "tile table");
}

TEST(JsonListing, ListsWhatTheFiltersChoose) {
  const ProgramOutcome outcome =
      run(XARU_TEST_RUNNER_PROGRAM,
          {"--list", "--format", "json", "--exact", "tests::passes", "doc::passes"});
  EXPECT_EQ(outcome.exit_status, 0) << outcome.error_output;
  const std::vector<json> events = parse_json_lines(outcome.output);
  // Two chosen tests between the discovery and completed events. Without --exact, "tests::passes"
  // would also match tests::passes_outcome_check.
  ASSERT_EQ(events.size(), 4u) << outcome.output;
  // The listing follows name order, not the order of the filters on the command line.
  EXPECT_EQ(events[1]["name"], "doc::passes");
  EXPECT_EQ(events[2]["name"], "tests::passes");
  EXPECT_EQ(events[3]["tests"], 2);
  // 20 tests less the 2 chosen.
  EXPECT_EQ(events[3]["filtered_out"], 18);
}

TEST(JunitListing, IsAnInvalidCommandLine) {
  const ProgramOutcome outcome = run(XARU_TEST_RUNNER_PROGRAM, {"--list", "--format", "junit"});
  EXPECT_EQ(outcome.exit_status, 101);
  // The combination is refused before anything is written, so a reader of standard output never
  // gets half a listing.
  EXPECT_EQ(outcome.output, "");
  EXPECT_NE(outcome.error_output.find("--help"), std::string::npos) << outcome.error_output;
}

// Where junitparser puts each test of the runner program: the class and name split of a
// unit test, the kind as the class of the others.
struct JunitCase {
  const char* test;
  const char* classname;
  const char* name;
};

// Rows for names that need a look of their own: the kinds other than unit keep their full name and
// take the kind as their class. The row for tests::passes gives what the plain split gives.
const JunitCase RUNNER_PROGRAM_CASES[] = {
    {"doc::passes", "documentation", "doc::passes"},
    {"integration::passes", "integration", "integration::passes"},
    {"tests::passes", "tests", "passes"},
    {"unspecified::passes", "unspecified", "unspecified::passes"},
};

TEST(JunitReport, ReportsEveryTestOfTheRunnerProgram) {
  const ProgramOutcome outcome = run(XARU_TEST_RUNNER_PROGRAM, {"--format", "junit"});
  EXPECT_EQ(outcome.exit_status, 101) << outcome.error_output;
  // An empty text means that xmllint accepted the document, a check that does not depend on how
  // forgiving junitparser is.
  EXPECT_EQ(xaru_test_testing::xmllint_complaints(outcome.output), "");
  const auto read = xaru_test_testing::read_with_junitparser(outcome.output);
  ASSERT_TRUE(read.has_value());
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access): asserted above
  const json& document = *read;
  ASSERT_EQ(document["suites"].size(), 1u);
  const json& suite = document["suites"][0];
  EXPECT_EQ(suite["name"], "xaru_test_runner_program");
  EXPECT_EQ(suite["tests"], 20);
  EXPECT_EQ(suite["failures"], 8);
  // Stops and exceptions count as failures too, so the error count stays at 0 although
  // tests::throws ends with an exception.
  EXPECT_EQ(suite["errors"], 0);
  EXPECT_EQ(suite["skipped"], 2);
  const json& cases = suite["cases"];
  ASSERT_EQ(cases.size(), std::size(RUNNER_PROGRAM_TESTS));
  // Matched against the attribute's text, because a parsed number would no longer show the decimal
  // dot or the six decimals.
  const std::regex seconds(R"([0-9]+\.[0-9]{6})");
  EXPECT_TRUE(std::regex_match(suite["time_text"].get<std::string>(), seconds)) << suite;
  // In name order, whatever order the tests ended in.
  for (std::size_t i = 0; i < std::size(RUNNER_PROGRAM_TESTS); ++i) {
    const ProgramTest& test = RUNNER_PROGRAM_TESTS[i];
    SCOPED_TRACE(test.name);
    const std::string name = test.name;
    // Splits at the last separator: "tests::passes" becomes class "tests" and name "passes". Each
    // name in the table contains "::", so the position is always valid.
    const auto split = name.rfind("::");
    std::string classname = name.substr(0, split);
    std::string case_name = name.substr(split + 2);
    // Replaces the plain split for the names that have a row of their own.
    for (const JunitCase& c : RUNNER_PROGRAM_CASES) {
      if (name == c.test) {
        classname = c.classname;
        case_name = c.name;
      }
    }
    // Matching by index is what checks the order of the cases.
    const json& found = cases[i];
    EXPECT_EQ(found["classname"], classname);
    EXPECT_EQ(found["name"], case_name);
    EXPECT_TRUE(std::regex_match(found["time_text"].get<std::string>(), seconds)) << found;
    const json& results = found["results"];
    const std::string_view event = test.event;
    if (event == "ok") {
      // A passed test has no child element at all.
      EXPECT_EQ(results, json::array());
      continue;
    }
    ASSERT_EQ(results.size(), 1u) << found;
    EXPECT_EQ(results[0]["tag"], event == "failed" ? "failure" : "skipped");
    // A missing message reads as null. The text of tests::should_stop_with_other_text has line
    // feeds that must come back unchanged, although an XML parser turns a raw line feed in an
    // attribute into a space; it has to be written as a character reference.
    EXPECT_EQ(results[0]["message"], test.message != nullptr ? json(test.message) : json(nullptr));
    if (test.output != nullptr) {
      EXPECT_NE(results[0]["text"].get<std::string>().find(test.output), std::string::npos);
    } else {
      // An element without text reads as null, not as an empty string.
      EXPECT_EQ(results[0]["text"], nullptr);
    }
  }
}

// The forms program's captured output holds control characters and bytes that are not
// UTF-8, and its first test switches the process to a decimal-comma locale.
TEST(JunitReport, ReplacesWhatXmlCannotHoldAndKeepsDecimalDots) {
  // One thread runs the tests in name order, so the locale has been switched before the other two
  // tests run.
  const ProgramOutcome outcome =
      run(XARU_TEST_RUNNER_FORMS_PROGRAM, {"--format", "junit", "--test-threads", "1"});
  // The test that stops makes the run fail, so 101 is the expected end here.
  EXPECT_EQ(outcome.exit_status, 101) << outcome.error_output;
  EXPECT_EQ(xaru_test_testing::xmllint_complaints(outcome.output), "");
  const auto read = xaru_test_testing::read_with_junitparser(outcome.output);
  ASSERT_TRUE(read.has_value());
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access): asserted above
  const json& suite = (*read)["suites"][0];
  EXPECT_EQ(suite["name"], "xaru_test_runner_forms_program");
  const std::regex seconds(R"([0-9]+\.[0-9]{6})");
  EXPECT_TRUE(std::regex_match(suite["time_text"].get<std::string>(), seconds)) << suite;
  ASSERT_EQ(suite["cases"].size(), 3u);
  for (const json& c : suite["cases"]) {
    EXPECT_EQ(c["classname"], "forms");
    EXPECT_TRUE(std::regex_match(c["time_text"].get<std::string>(), seconds)) << c;
  }
  // The second case in name order, after a_switches_to_decimal_comma.
  const json& failed = suite["cases"][1];
  EXPECT_EQ(failed["name"], "b_stops_with_odd_output");
  ASSERT_EQ(failed["results"].size(), 1u);
  const std::string text = failed["results"][0]["text"];
  EXPECT_NE(text.find("\\u{1b}[31mred\\u{1b}[0m \\u{7} a\\u{d}b <&> \\x{ff}\\x{fe} \xc3\xa9 done"),
            std::string::npos)
      << text;
}

TEST(JsonReport, KeepsControlCharactersAndReplacesBytesThatAreNotUtf8) {
  const ProgramOutcome outcome =
      run(XARU_TEST_RUNNER_FORMS_PROGRAM, {"--format", "json", "--test-threads", "1"});
  EXPECT_EQ(outcome.exit_status, 101) << outcome.error_output;
  // Parsing fails on a number written with a decimal comma ("exec_time":0,25).
  const std::vector<json> events = parse_json_lines(outcome.output);
  // The suite's start, three tests with two events each, and the summary: 1 + 6 + 1.
  ASSERT_EQ(events.size(), 8u) << outcome.output;
  // Index 4 is the end of the second test: 1 and 2 belong to the first, 3 is the second's start.
  EXPECT_EQ(events[4]["event"], "failed");
  const std::string output = events[4]["output"];
  // JSON can escape control characters, so after parsing they are the original ones, unlike in the
  // XML report. Bytes that are not UTF-8 have no such form and arrive as the text \x{ff} and
  // \x{fe}.
  EXPECT_NE(output.find("\x1b[31mred\x1b[0m \x07 a\rb <&> \\x{ff}\\x{fe} \xc3\xa9 done"),
            std::string::npos)
      << output;
  EXPECT_EQ(events[6]["event"], "ok");
  // Event 6 ends the test that ran after the switch, and event 7 is the summary. The parser yields
  // a float only for a number written with a fraction or an exponent, so a time cut down to whole
  // seconds would fail.
  EXPECT_TRUE(events[6]["exec_time"].is_number_float());
  EXPECT_TRUE(events[7]["exec_time"].is_number_float());
}

// The pretty report's durations keep a decimal dot too, after a test switched the locale.
TEST(PrettyReport, KeepsDecimalDotsUnderADecimalCommaLocale) {
  // No format is given, so this is the default report; --report-time adds the duration to each
  // test's line.
  const ProgramOutcome outcome =
      run(XARU_TEST_RUNNER_FORMS_PROGRAM, {"--report-time", "--test-threads", "1"});
  EXPECT_EQ(outcome.exit_status, 101) << outcome.error_output;
  // The summary shows two decimals and a test's line three, so the patterns differ and both places
  // are checked.
  EXPECT_TRUE(std::regex_search(outcome.output, std::regex(R"(finished in [0-9]+\.[0-9]{2}s\n)")))
      << outcome.output;
  EXPECT_TRUE(std::regex_search(outcome.output, std::regex(R"(ok <[0-9]+\.[0-9]{3}s>)")))
      << outcome.output;
}

// Standard output on /dev/full or on a pipe whose reader has gone: one error line, status 101.
TEST(MachineReadableForms, EndWithFailureStatusWhenTheyCannotBeWritten) {
  struct WriteCase {
    const char* name;
    std::vector<std::string> arguments;
  };
  // The last case chooses passing tests alone, so its status of 101 can come only from the failed
  // write and not from a failed test.
  const WriteCase cases[] = {
      {"JSON report", {"--format", "json"}},
      {"JUnit report", {"--format", "junit"}},
      {"JSON listing", {"--list", "--format", "json"}},
      {"JSON report of passing tests", {"--format", "json", "tests::passes"}},
  };
  for (const WriteCase& c : cases) {
    // A write to /dev/full fails for lack of space; a write to a pipe without a reader fails with
    // an error or raises SIGPIPE.
    for (const StreamSetup setup : {StreamSetup::Full, StreamSetup::BrokenPipe}) {
      SCOPED_TRACE(std::string(c.name) +
                   (setup == StreamSetup::Full ? " on /dev/full" : " on a broken pipe"));
      const ProgramOutcome outcome = run(XARU_TEST_RUNNER_PROGRAM, c.arguments, setup);
      // SIGPIPE would end the process by default. No signal means that the program got the failed
      // write as an error and chose its own exit status.
      EXPECT_EQ(outcome.signal, std::nullopt);
      EXPECT_EQ(outcome.exit_status, 101);
      // The prefix stops where the wording for reports and listings may part.
      EXPECT_TRUE(outcome.error_output.starts_with("error: cannot write the test"))
          << outcome.error_output;
      // One line feed means one line: a failed write is reported once, not again for each later
      // event.
      EXPECT_EQ(std::ranges::count(outcome.error_output, '\n'), 1) << outcome.error_output;
    }
  }
}

}  // namespace
