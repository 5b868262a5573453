// The runner as a program: runner_program.cpp run as a child process under many command
// lines, its report checked against golden texts and its exit status.
#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runner_child.hpp"

namespace {

using xaru_runtime_testing::EnvironmentChange;
using xaru_runtime_testing::StreamSetup;
using xaru_test_test::normalise_report;
using xaru_test_test::run_runner;
using xaru_test_test::runner_run;

// Ties runner_run to the program under test, whose path the macro XARU_TEST_RUNNER_PROGRAM has to
// give when this file is compiled.
xaru_runtime_testing::ProgramRun program_run(std::vector<std::string> arguments,
                                             std::vector<EnvironmentChange> environment = {}) {
  // runner_run puts these changes after its own removals, so a case that sets XARU_TEST_THREADS
  // gets its value, while one that does not runs without the variable whatever the developer's
  // shell holds.
  return runner_run(XARU_TEST_RUNNER_PROGRAM, std::move(arguments), std::move(environment));
}

// The failures section and summary of a run of every test; the stop-report hint goes with
// the first stop of the process, which one test at a time is that of tests::fails_check.
const std::string FAILURES_AND_SUMMARY = R"(
failures:

---- tests::fails_check output ----

thread 'tests::fails_check' (TID) stopped at platform/test_runner/test/runner_program.cpp:35:C:
assertion failed: frames == 2
note: run with XARU_BACKTRACE=1 to show a stack trace

---- tests::should_stop_but_returns output ----
note: test did not stop as expected at platform/test_runner/test/runner_program.cpp:31:12

---- tests::should_stop_but_returns_no_path output ----
note: test did not stop as expected

---- tests::should_stop_with_other_text output ----

thread 'tests::should_stop_with_other_text' (TID) stopped at platform/test_runner/test/runner_program.cpp:54:C:
frame count is wrong
note: the stop's message did not contain the expected text
 stop message: "frame count is wrong"
expected text: "tile table"

---- tests::throws output ----

thread 'tests::throws' (TID) ended the test with an exception: the device went away

---- tests::throws_no_exception_type output ----

thread 'tests::throws_no_exception_type' (TID) ended the test with an exception: an exception that is not a std::exception


failures:
    tests::fails_check
    tests::fails_outcome_check
    tests::returns_failure_text
    tests::should_stop_but_returns
    tests::should_stop_but_returns_no_path
    tests::should_stop_with_other_text
    tests::throws
    tests::throws_no_exception_type

test result: FAILED. 10 passed; 8 failed; 2 ignored; 0 measured; 0 filtered out; finished in T.TTs

)";

// One line for each test, sorted by name, as one thread writes them. An ignored test shows no mode
// label: tests::ignored_with_message expects a stop, yet its line has only "ignored" and its
// message. The text ends in a newline, and FAILURES_AND_SUMMARY begins with one, which gives the
// blank line between them.
const std::string TEST_LINES = R"(test doc::passes ... ok
test integration::passes ... ok
test tests::compile_fail - compile fail ... ok
test tests::compile_fail_and_no_run - compile fail ... ok
test tests::fails_check ... FAILED
test tests::fails_outcome_check ... FAILED
test tests::ignored ... ignored
test tests::ignored_with_message ... ignored, needs a device
test tests::no_run - no run ... ok
test tests::passes ... ok
test tests::passes_outcome_check ... ok
test tests::returns_failure_text ... FAILED
test tests::should_stop - should stop ... ok
test tests::should_stop_but_returns - should stop ... FAILED
test tests::should_stop_but_returns_no_path - should stop ... FAILED
test tests::should_stop_with_other_text - should stop ... FAILED
test tests::should_stop_with_text - should stop ... ok
test tests::throws ... FAILED
test tests::throws_no_exception_type ... FAILED
test unspecified::passes ... ok
)";

// Must stay below TEST_LINES and FAILURES_AND_SUMMARY: these strings are built at start-up in the
// order they are defined in this file.
const std::string PRETTY_REPORT = "\nrunning 20 tests\n" + TEST_LINES + FAILURES_AND_SUMMARY;
// One character for each test in the order of TEST_LINES: a dot for passed, F for failed, i for
// ignored. The first four dots are doc::passes, integration::passes and the two compile_fail
// tests, then FF is fails_check and fails_outcome_check, and ii the two ignored tests. A new test
// adds its character at its sorted place.
const std::string TERSE_REPORT =
    "\nrunning 20 tests\n....FFii...F.FFF.FF.\n" + FAILURES_AND_SUMMARY;

// The report of a run in which nothing failed.
std::string passing_report(const std::vector<std::string>& lines, std::size_t passed,
                           std::size_t ignored, std::size_t filtered_out) {
  // Ignored tests have a line too and count as running, so passed and ignored together should
  // equal the number of lines; callers have to keep that, as it is not checked here.
  const std::size_t count = lines.size();
  // Only a count of 1 takes the singular; an empty selection reads "running 0 tests".
  std::string text = "\nrunning " + std::to_string(count) + (count == 1 ? " test\n" : " tests\n");
  for (const std::string& line : lines) text += line + "\n";
  // The newline in front gives the blank line before the summary, which is there even when no test
  // line was added.
  return text + "\ntest result: ok. " + std::to_string(passed) + " passed; 0 failed; " +
         std::to_string(ignored) + " ignored; 0 measured; " + std::to_string(filtered_out) +
         " filtered out; finished in T.TTs\n\n";
}

// Leaves out the totals, because a terse listing ends after the names. Cases with the full form
// append a blank line and the count themselves.
std::string listing(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + ": test\n";
  return text;
}

TEST(RunnerProgram, PrettyAndTerseReportsOfEveryTest) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string report;
  };
  // One thread fixes both the order of the lines and the test that carries the stack trace hint,
  // so whole reports can be compared. The case with both -q and --format pretty shows that the
  // explicit form wins even when it comes second to -q.
  const Case cases[] = {
      {"pretty by default", {"--test-threads", "1"}, PRETTY_REPORT},
      {"--format pretty", {"--test-threads", "1", "--format", "pretty"}, PRETTY_REPORT},
      {"--format wins over -q", {"--test-threads", "1", "-q", "--format", "pretty"}, PRETTY_REPORT},
      {"-q", {"--test-threads", "1", "-q"}, TERSE_REPORT},
      {"--quiet", {"--test-threads", "1", "--quiet"}, TERSE_REPORT},
      {"--format terse", {"--test-threads", "1", "--format", "terse"}, TERSE_REPORT},
  };
  for (const Case& c : cases) {
    // Names the case in the message of an expectation that fails, since all cases share the same
    // lines below.
    SCOPED_TRACE(c.name);
    const auto outcome = run_runner(program_run(c.arguments));
    // Eight tests of the full list fail, so each of these runs ends with 101 whatever the form of
    // its report.
    EXPECT_EQ(outcome.exit_status, 101);
    EXPECT_EQ(normalise_report(outcome.output), c.report);
    // With capture on, the stop and exception reports belong in the failures section; any that
    // leaked to standard error would show here.
    EXPECT_EQ(outcome.error_output, "");
  }
}

// With several tests at once each line is written whole as its test ends, in any order;
// the outcomes, the failures section and the summary are those of one test at a time.
TEST(RunnerProgram, SeveralThreadsGiveTheSameOutcomes) {
  // Sorting makes the comparison blind to order but keeps duplicates, so a line that is missing,
  // written twice or mixed with another still shows as a difference.
  const auto sorted_lines = [](const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    std::ranges::sort(lines);
    return lines;
  };
  // Which stop of the process comes first, and so carries the hint, depends on timing.
  const auto without_hint = [](std::string text) {
    const std::string hint = "note: run with XARU_BACKTRACE=1 to show a stack trace\n";
    // Searches from the start again after each removal and ends because the text gets shorter each
    // time. It removes every copy, so the comparison does not tell how many stops carried the
    // hint.
    for (std::size_t at = text.find(hint); at != std::string::npos; at = text.find(hint)) {
      text.erase(at, hint.size());
    }
    return text;
  };
  // 32 is more than the 20 tests there are, which covers a pool with threads left over.
  for (const char* threads : {"2", "4", "32"}) {
    SCOPED_TRACE(threads);
    // Each count is given in two ways: an empty environment stands for the option, the other for
    // XARU_TEST_THREADS.
    for (const auto& environment :
         {std::vector<EnvironmentChange>{},
          std::vector<EnvironmentChange>{{"XARU_TEST_THREADS", threads}}}) {
      // When the variable is set the argument list stays empty, so the count can only come from
      // the environment. Both runs take every test, as neither has a filter.
      const auto outcome = run_runner(
          program_run(environment.empty() ? std::vector<std::string>{"--test-threads", threads}
                                          : std::vector<std::string>{},
                      environment));
      EXPECT_EQ(outcome.exit_status, 101);
      const std::string report = normalise_report(outcome.output);
      // Finds the first of the two "failures:" headings, the one above the blocks; the second
      // heads the list of names. The match starts at the blank line's newline, so the text before
      // it ends exactly where TEST_LINES ends.
      const std::size_t failures = report.find("\nfailures:\n");
      // An ASSERT, because the positions below are computed from this one: substr(failures) with
      // npos would throw and hide the report that is printed here.
      ASSERT_NE(failures, std::string::npos) << report;
      // 18 is the length of "\nrunning 20 tests\n": 16 characters between two newlines. A count
      // with another number of digits changes this number here and in the next line.
      EXPECT_EQ(report.substr(0, 18), "\nrunning 20 tests\n");
      EXPECT_EQ(sorted_lines(report.substr(18, failures - 18)), sorted_lines(TEST_LINES));
      // Not sorted: the blocks and the list of names must come in name order, whichever test ended
      // first.
      EXPECT_EQ(without_hint(report.substr(failures)), without_hint(FAILURES_AND_SUMMARY));
    }
  }
}

// Selection: name filters, skip filters, the ignored modes, then --exclude-should-stop,
// each as a listing and as a run.
TEST(RunnerProgram, SelectsTestsByCommandLine) {
  // The output is the whole of standard output after normalise_report, header and summary
  // included.
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string output;
  };
  // In each run, passed, ignored and filtered out add up to the 20 tests of the program: the
  // filter "tests::passes" also matches tests::passes_outcome_check, so 2 pass and 18 are filtered
  // out. Excluded tests count as filtered out too: all names with "stop" belong to tests that
  // expect one, so --exclude-should-stop leaves 0 of them and 20 filtered out. With --ignored it
  // drops tests::ignored_with_message, which expects a stop, and keeps tests::ignored.
  const Case cases[] = {
      {"substring filter",
       {"tests::passes"},
       passing_report({"test tests::passes ... ok", "test tests::passes_outcome_check ... ok"}, 2,
                      0, 18)},
      {"exact filter",
       {"--exact", "tests::passes"},
       passing_report({"test tests::passes ... ok"}, 1, 0, 19)},
      {"exact filter on part of a name selects nothing",
       {"--exact", "passes"},
       passing_report({}, 0, 0, 20)},
      {"several filters",
       {"doc::", "integration::", "unspecified"},
       passing_report({"test doc::passes ... ok", "test integration::passes ... ok",
                       "test unspecified::passes ... ok"},
                      3, 0, 17)},
      {"none matching: nothing runs", {"no_such_test"}, passing_report({}, 0, 0, 20)},
      {"skip filters",
       {"--skip", "tests::", "--skip=integration"},
       passing_report({"test doc::passes ... ok", "test unspecified::passes ... ok"}, 2, 0, 18)},
      {"skip after filter",
       {"passes", "--skip", "tests::"},
       passing_report({"test doc::passes ... ok", "test integration::passes ... ok",
                       "test unspecified::passes ... ok"},
                      3, 0, 17)},
      {"exact skip",
       {"--exact", "--skip", "tests::passes", "tests::passes", "tests::passes_outcome_check"},
       passing_report({"test tests::passes_outcome_check ... ok"}, 1, 0, 19)},
      {"ignored tests are reported, not run",
       {"ignored"},
       passing_report({"test tests::ignored ... ignored",
                       "test tests::ignored_with_message ... ignored, needs a device"},
                      0, 2, 18)},
      {"--ignored runs only them, unlabelled",
       {"--ignored"},
       passing_report({"test tests::ignored ... ok", "test tests::ignored_with_message ... ok"}, 2,
                      0, 18)},
      {"--include-ignored runs them too",
       {"--include-ignored", "ignored", "doc"},
       passing_report({"test doc::passes ... ok", "test tests::ignored ... ok",
                       "test tests::ignored_with_message ... ok"},
                      3, 0, 17)},
      {"--exclude-should-stop", {"--exclude-should-stop", "stop"}, passing_report({}, 0, 0, 20)},
      {"--exclude-should-stop after --ignored",
       {"--ignored", "--exclude-should-stop"},
       passing_report({"test tests::ignored ... ok"}, 1, 0, 19)},
      {"should stop and stopped",
       {"--exact", "tests::should_stop", "tests::should_stop_with_text"},
       passing_report({"test tests::should_stop - should stop ... ok",
                       "test tests::should_stop_with_text - should stop ... ok"},
                      2, 0, 18)},
      {"mode labels",
       {"compile_fail", "no_run"},
       passing_report({"test tests::compile_fail - compile fail ... ok",
                       "test tests::compile_fail_and_no_run - compile fail ... ok",
                       "test tests::no_run - no run ... ok"},
                      3, 0, 17)},
      {"a filter that looks like an option, after --",
       {"--", "--exact"},
       passing_report({}, 0, 0, 20)},
      {"listing",
       {"--list", "passes", "--skip", "outcome"},
       listing({"doc::passes", "integration::passes", "tests::passes", "unspecified::passes"}) +
           "\n4 tests, 0 benchmarks\n"},
      {"listing of one",
       {"--list", "--exact", "doc::passes"},
       listing({"doc::passes"}) + "\n1 test, 0 benchmarks\n"},
      {"listing of none", {"--list", "no_such_test"}, "\n0 tests, 0 benchmarks\n"},
      {"listing of ignored tests",
       {"--list", "--ignored", "--exclude-should-stop"},
       listing({"tests::ignored"}) + "\n1 test, 0 benchmarks\n"},
      {"terse listing",
       {"--list", "-q", "passes", "--skip", "outcome"},
       listing({"doc::passes", "integration::passes", "tests::passes", "unspecified::passes"})},
      {"terse listing by --format",
       {"--list", "--format", "terse", "ignored"},
       listing({"tests::ignored", "tests::ignored_with_message"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* threads : {"1", "3"}) {
      SCOPED_TRACE(threads);
      // The thread count has to come first: one case begins with "--", after which every argument
      // is a filter, so an option appended behind it would be read as a name.
      std::vector<std::string> arguments = {"--test-threads", threads};
      arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
      const auto outcome = run_runner(program_run(arguments));
      // Holds for empty selections as well: a filter that matches nothing is a success with 0
      // tests, not an error.
      EXPECT_EQ(outcome.exit_status, 0);
      const std::string output = normalise_report(outcome.output);
      // Made a std::string so that the text is compared; two const char pointers would be compared
      // by address.
      if (std::string(threads) == "1") {
        EXPECT_EQ(output, c.output);
      } else {
        // Three threads leave the order of the lines open, so the length stands in for the text,
        // which the run with one thread checks in full. Lengths can be compared because
        // normalise_report gives durations and thread ids a fixed width.
        EXPECT_EQ(output.size(), c.output.size()) << output;  // same lines, any order
      }
      EXPECT_EQ(outcome.error_output, "");
    }
  }
}

TEST(RunnerProgram, RefusesInvalidCommandLineBeforeAnyTest) {
  // The error field is only the middle of the message; the "error: " in front and the pointer to
  // --help behind are the same for all cases and are added in the check.
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<EnvironmentChange> environment;
    std::string error;
  };
  // A number that is too large, has a sign or is 0 gets the same text as a word. Values from the
  // environment are refused like options, with the variable's name in front. The time limit cases
  // need --report-time or --ensure-time, since without them the variables are not read; "50" lacks
  // the second number, "2,1" has WARN above CRITICAL, and "1,x" has a second part that is no
  // number.
  const Case cases[] = {
      {"unknown option", {"--bogus"}, {}, "The following argument was not expected: --bogus"},
      {"unknown short option", {"-x"}, {}, "The following argument was not expected: -x"},
      {"missing value", {"--skip"}, {}, "--skip: 1 required FILTER missing"},
      {"missing thread count", {"--test-threads"}, {}, "--test-threads: 1 required N missing"},
      {"unknown form",
       {"--format", "xml"},
       {},
       "--format: 'xml' is not one of pretty, terse, json, junit"},
      {"listing in junit",
       {"--list", "--format", "junit"},
       {},
       "--format junit has no listing form for --list"},
      {"--ignored with --include-ignored",
       {"--ignored", "--include-ignored"},
       {},
       "--ignored excludes --include-ignored"},
      {"thread count 0",
       {"--test-threads", "0"},
       {},
       "--test-threads: '0' is not a number above 0"},
      {"thread count not a number",
       {"--test-threads", "two"},
       {},
       "--test-threads: 'two' is not a number above 0"},
      {"thread count with a sign",
       {"--test-threads", "+2"},
       {},
       "--test-threads: '+2' is not a number above 0"},
      {"thread count too large",
       {"--test-threads", "99999999999999999999999"},
       {},
       "--test-threads: '99999999999999999999999' is not a number above 0"},
      {"thread count from the environment",
       {},
       {{"XARU_TEST_THREADS", "0"}},
       "XARU_TEST_THREADS: '0' is not a number above 0"},
      {"capture switch from the environment",
       {},
       {{"XARU_TEST_NOCAPTURE", "yes"}},
       "XARU_TEST_NOCAPTURE: 'yes' is not 0 or 1"},
      {"unit time limits",
       {"--report-time"},
       {{"XARU_TEST_TIME_UNIT", "50"}},
       "XARU_TEST_TIME_UNIT: '50' is not WARN,CRITICAL in milliseconds, WARN not above CRITICAL"},
      {"integration time limits",
       {"--ensure-time"},
       {{"XARU_TEST_TIME_INTEGRATION", "2,1"}},
       "XARU_TEST_TIME_INTEGRATION: '2,1' is not WARN,CRITICAL in milliseconds, WARN not above "
       "CRITICAL"},
      {"documentation time limits",
       {"--report-time"},
       {{"XARU_TEST_TIME_DOC", "1,x"}},
       "XARU_TEST_TIME_DOC: '1,x' is not WARN,CRITICAL in milliseconds, WARN not above CRITICAL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto outcome = run_runner(program_run(c.arguments, c.environment));
    // The same status as for failed tests, so a caller tells a refusal from a failure by the two
    // streams rather than by the status.
    EXPECT_EQ(outcome.exit_status, 101);
    // Even the "running" header is absent, which shows that the refusal comes before the run
    // begins. This matters most for the cases without arguments, which would otherwise run every
    // test.
    EXPECT_EQ(outcome.output, "");
    // The whole of standard error is compared, so an additional message or a second error line
    // fails the case.
    EXPECT_EQ(outcome.error_output,
              "error: " + c.error + "\nRun with --help for more information.\n");
  }
}

TEST(RunnerProgram, HelpGoesToStandardOutputWithStatusZero) {
  for (const char* option : {"-h", "--help"}) {
    SCOPED_TRACE(option);
    // Help wins over a command line that would be refused or would run tests.
    const auto outcome = run_runner(program_run({"tests::fails_check", option}));
    // 0 although the command line names tests::fails_check, which would have given 101 had it run.
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.error_output, "");
    // Only the opening is pinned word for word; the layout of the options below it is free to
    // change.
    EXPECT_TRUE(outcome.output.starts_with(
        "Runs the tests of this program and reports them on standard output.\nUsage: "))
        << outcome.output;
    // Each piece is looked for on its own, so order and spacing do not matter. An option added to
    // the runner needs its entry here to be covered.
    for (const char* documented :
         {"FILTER", "--exact", "--skip FILTER", "--ignored", "--include-ignored",
          "--exclude-should-stop", "--list", "--format pretty|terse|json|junit", "-q,--quiet",
          "--test-threads N", "--nocapture", "--report-time", "--ensure-time", "-h,--help",
          "XARU_TEST_THREADS", "XARU_TEST_NOCAPTURE", "XARU_TEST_TIME_UNIT"}) {
      EXPECT_NE(outcome.output.find(documented), std::string::npos) << documented;
    }
    // The header of a run would be on standard output, so its absence shows that asking for help
    // ran no test.
    EXPECT_EQ(outcome.output.find("\nrunning "), std::string::npos);
  }
}

// Capture on (the default): a failed test's reports are in its block of the failures
// section. Off: they reach standard error as they are made, and the section lists the
// test without a block.
TEST(RunnerProgram, CapturesOutputUnlessTold) {
  // Serves both modes: as the body of the captured block and as the whole of standard error
  // without capture. The hint is in it because this is the only stop in the run; the other
  // selected test fails by returning.
  const std::string stop_report =
      "\nthread 'tests::fails_check' (TID) stopped at "
      "platform/test_runner/test/runner_program.cpp:35:C:\nassertion failed: frames == 2\n"
      "note: run with XARU_BACKTRACE=1 to show a stack trace\n";
  // Ends after the first "failures:" heading, the point up to which both modes print the same
  // text.
  const std::string head =
      "\nrunning 2 tests\ntest tests::fails_check ... FAILED\n"
      "test tests::should_stop_but_returns_no_path - should stop ... FAILED\n"
      "\nfailures:\n";
  // Begins with the second heading. 18 is the 20 tests of the program less the two selected by
  // name.
  const std::string tail =
      "\nfailures:\n    tests::fails_check\n    tests::should_stop_but_returns_no_path\n"
      "\ntest result: FAILED. 0 passed; 2 failed; 0 ignored; 0 measured; 18 filtered out; "
      "finished in T.TTs\n\n";
  // Each block ends with a blank line, and the tail starts with a newline of its own, which makes
  // two blank lines before the list of names.
  const std::string captured = head + "\n---- tests::fails_check output ----\n" + stop_report +
                               "\n" +
                               "---- tests::should_stop_but_returns_no_path output ----\n"
                               "note: test did not stop as expected\n\n" +
                               tail;
  // The failure text of the runner's own is in the section all the same.
  const std::string uncaptured = head +
                                 "\n---- tests::should_stop_but_returns_no_path output ----\n"
                                 "note: test did not stop as expected\n\n" +
                                 tail;
  // The capture field chooses both expectations, since a stop report has to be in exactly one of
  // the two streams.
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<EnvironmentChange> environment;
    bool capture;
  };
  // Capture goes off by the option or by the variable set to 1. The last case sets them against
  // each other: the option holds even when the variable says 0.
  const Case cases[] = {
      {"default", {}, {}, true},
      {"--nocapture", {"--nocapture"}, {}, false},
      {"XARU_TEST_NOCAPTURE=1", {}, {{"XARU_TEST_NOCAPTURE", "1"}}, false},
      {"XARU_TEST_NOCAPTURE=0", {}, {{"XARU_TEST_NOCAPTURE", "0"}}, true},
      {"--nocapture wins", {"--nocapture"}, {{"XARU_TEST_NOCAPTURE", "0"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One thread keeps the two result lines in the order of the golden text.
    std::vector<std::string> arguments = {"--test-threads", "1", "--exact", "tests::fails_check",
                                          "tests::should_stop_but_returns_no_path"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const auto outcome = run_runner(program_run(arguments, c.environment));
    EXPECT_EQ(outcome.exit_status, 101);
    EXPECT_EQ(normalise_report(outcome.output), c.capture ? captured : uncaptured);
    // Normalised like the report, because without capture the thread id and the column of the stop
    // are in this stream.
    EXPECT_EQ(normalise_report(outcome.error_output), c.capture ? "" : stop_report);
  }
}

// Durations against each kind's limits, set from the environment so that the verdicts do
// not hang on the machine's speed: 0,0 makes every run critical, a large limit none.
TEST(RunnerProgram, ReportsAndEnsuresDurationLimits) {
  // One passing test for each kind, and one whose descriptor names no kind. --exact keeps
  // "tests::passes" from also selecting tests::passes_outcome_check, which would make it five
  // tests.
  const std::vector<std::string> tests = {
      "--test-threads",     "1", "--exact", "doc::passes", "integration::passes", "tests::passes",
      "unspecified::passes"};
  // A duration is never below 0, so a limit of 0 is reached even by a test that takes no
  // measurable time.
  const std::vector<EnvironmentChange> all_critical = {{"XARU_TEST_TIME_UNIT", "0,0"},
                                                       {"XARU_TEST_TIME_INTEGRATION", "0,0"},
                                                       {"XARU_TEST_TIME_DOC", "0,0"}};
  // Only the unit kind has a WARN of 0, with CRITICAL at 3600000 milliseconds, one hour: unit
  // tests are past the warning but far from critical, and the other kinds are past neither.
  const std::vector<EnvironmentChange> unit_slow = {
      {"XARU_TEST_TIME_UNIT", "0,3600000"},
      {"XARU_TEST_TIME_INTEGRATION", "3600000,3600000"},
      {"XARU_TEST_TIME_DOC", "3600000,3600000"}};
  // One hour for both limits, which test bodies that return at once will not reach.
  const std::vector<EnvironmentChange> none_slow = {
      {"XARU_TEST_TIME_UNIT", "3600000,3600000"},
      {"XARU_TEST_TIME_INTEGRATION", "3600000,3600000"},
      {"XARU_TEST_TIME_DOC", "3600000,3600000"}};
  const std::string ran = "\nrunning 4 tests\n";
  // Shared by the cases in which nothing fails: 4 selected of 20 leaves 16 filtered out.
  const std::string passed_4 =
      "\ntest result: ok. 4 passed; 0 failed; 0 ignored; 0 measured; 16 filtered out; "
      "finished in T.TTs\n\n";
  // An empty option means that none is given, as in the last case.
  struct Case {
    const char* name;
    std::string option;
    std::vector<EnvironmentChange> environment;
    int exit_status;
    std::string output;
  };
  // --report-time only marks tests as slow, so the status stays 0 even when all limits are
  // critical. --ensure-time turns a critical duration into a failure, but not a warning: with
  // unit_slow it still gives 0, with all_critical three tests fail and the status is 101.
  // unspecified::passes is never marked, since no limit applies to a test without a kind. The last
  // case sets a value that would be refused if it were read.
  const Case cases[] = {
      {"times shown, none slow", "--report-time", none_slow, 0,
       ran +
           "test doc::passes ... ok <T.TTTs>\ntest integration::passes ... ok <T.TTTs>\n"
           "test tests::passes ... ok <T.TTTs>\ntest unspecified::passes ... ok <T.TTTs>\n" +
           passed_4},
      {"unit tests at the warning limit", "--report-time", unit_slow, 0,
       ran +
           "test doc::passes ... ok <T.TTTs>\ntest integration::passes ... ok <T.TTTs>\n"
           "test tests::passes ... ok <T.TTTs> (slow)\n"
           "test unspecified::passes ... ok <T.TTTs>\n" +
           passed_4},
      {"critical, only reported", "--report-time", all_critical, 0,
       ran +
           "test doc::passes ... ok <T.TTTs> (slow)\n"
           "test integration::passes ... ok <T.TTTs> (slow)\n"
           "test tests::passes ... ok <T.TTTs> (slow)\n"
           "test unspecified::passes ... ok <T.TTTs>\n" +
           passed_4},
      {"slow, ensured", "--ensure-time", unit_slow, 0,
       ran +
           "test doc::passes ... ok <T.TTTs>\ntest integration::passes ... ok <T.TTTs>\n"
           "test tests::passes ... ok <T.TTTs> (slow)\n"
           "test unspecified::passes ... ok <T.TTTs>\n" +
           passed_4},
      {"critical, ensured", "--ensure-time", all_critical, 101,
       ran + "test doc::passes ... FAILED <T.TTTs> (slow)\n"
             "test integration::passes ... FAILED <T.TTTs> (slow)\n"
             "test tests::passes ... FAILED <T.TTTs> (slow)\n"
             "test unspecified::passes ... ok <T.TTTs>\n"
             "\nfailures:\n\n"
             "---- doc::passes output ----\n"
             "note: test ran for at least the critical limit of 0ms for documentation tests\n\n"
             "---- integration::passes output ----\n"
             "note: test ran for at least the critical limit of 0ms for integration tests\n\n"
             "---- tests::passes output ----\n"
             "note: test ran for at least the critical limit of 0ms for unit tests\n\n"
             "\nfailures:\n    doc::passes\n    integration::passes\n    tests::passes\n"
             "\ntest result: FAILED. 1 passed; 3 failed; 0 ignored; 0 measured; 16 filtered out; "
             "finished in T.TTs\n\n"},
      {"limits unread without the options",
       "",
       {{"XARU_TEST_TIME_UNIT", "bad"}},
       0,
       ran +
           "test doc::passes ... ok\ntest integration::passes ... ok\n"
           "test tests::passes ... ok\ntest unspecified::passes ... ok\n" +
           passed_4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = tests;
    // Pushing the empty string would give the child an empty argument, which is not the same as no
    // argument.
    if (!c.option.empty()) arguments.push_back(c.option);
    const auto outcome = run_runner(program_run(arguments, c.environment));
    EXPECT_EQ(outcome.exit_status, c.exit_status);
    // Durations are replaced by "T.TTT", but the "(slow)" mark is kept, and that mark is what the
    // cases differ in.
    EXPECT_EQ(normalise_report(outcome.output), c.output);
    EXPECT_EQ(outcome.error_output, "");
  }
}

// A report, listing or help text that cannot be written ends the run with one error line
// and status 101: never a death by SIGPIPE (the child starts with it at its default
// action), never status 0.
TEST(RunnerProgram, WriteFailuresEndTheRunWithOneErrorLine) {
  // The what field is the noun the error line uses for the text that was being written.
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string what;
  };
  // Covers each kind of text the program writes, in both forms where there are two. The failing
  // run takes every test: its own 101 must not bring a second message, and the error line is the
  // same as for a passing run.
  const Case cases[] = {
      {"passing run", {"--exact", "tests::passes"}, "test report"},
      {"failing run", {}, "test report"},
      {"terse run", {"-q", "doc"}, "test report"},
      {"listing", {"--list"}, "test listing"},
      {"terse listing", {"--list", "-q"}, "test listing"},
      {"help", {"--help"}, "help text"},
  };
  // Each setup goes with the system's text for the error that the write meets: a full device, or a
  // pipe that nobody reads.
  const std::pair<StreamSetup, std::string> outputs[] = {
      {StreamSetup::Full, "No space left on device"},
      {StreamSetup::BrokenPipe, "Broken pipe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [setup, reason] : outputs) {
      SCOPED_TRACE(reason);
      // With four threads several tests may meet the broken stream at about the same time, and
      // still only one error line may come out.
      for (const char* threads : {"1", "4"}) {
        SCOPED_TRACE(threads);
        std::vector<std::string> arguments = {"--test-threads", threads};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        auto run = program_run(arguments);
        // Set on the finished run, since program_run has no parameter for the streams; only
        // standard output is changed, so the error line can still be read.
        run.stdout_setup = setup;
        const auto outcome = run_runner(run);
        // Checked on its own so that a child killed by SIGPIPE is reported as that, and not just
        // as a wrong status.
        EXPECT_EQ(outcome.signal, std::nullopt);
        EXPECT_EQ(outcome.exit_status, 101);
        // An exact comparison, which is what holds the program to one line: a message from each
        // thread or each failed write would make the text longer.
        EXPECT_EQ(outcome.error_output,
                  "error: cannot write the " + c.what + " to standard output: " + reason + "\n");
      }
    }
  }
}

TEST(RunnerProgram, RefusesAListWithAFunctionThatHasState) {
  // A run, a listing and a command line that is itself invalid. The last shows the order: the list
  // is refused first, as the error is about the function and not about --bogus.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"--list"},
        std::vector<std::string>{"--bogus"}}) {
    // front() may not be called on an empty vector, so the run without arguments gets an empty
    // trace.
    SCOPED_TRACE(arguments.empty() ? "" : arguments.front());
    // Calls runner_run directly, because program_run is tied to the other program. The cleared
    // environment is the same.
    const auto outcome = run_runner(runner_run(XARU_TEST_RUNNER_STATEFUL_PROGRAM, arguments));
    EXPECT_EQ(outcome.exit_status, 101);
    // Nothing ran: the counting test would have said so on standard output.
    EXPECT_EQ(outcome.output, "");
    // The message names the offending test, so the text depends on the name of the counting test
    // in that program.
    EXPECT_EQ(outcome.error_output,
              "error: test 'tests::counts_its_runs' has a function with state; a constant test "
              "list takes plain functions only\n");
  }
}

}  // namespace
