/*
 * Checks the command line parser as a function from arguments and variables to one of three
 * values: run options, a help request or an invalid line with its message. The variables come from
 * a map wrapped in a lookup function, which also records the names it is asked for, so the tests
 * can check what was read as well as what came out. Expected options are built from the defaults
 * plus the changes a case names.
 */
#include "command_line.hpp"

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace xaru_test::detail {
namespace {

using std::chrono::milliseconds;

// An environment of fixed variables that records which names were asked for.
struct FakeEnvironment {
  // The transparent comparison lets find() take the string_view without building a string first.
  std::map<std::string, std::string, std::less<>> variables;
  std::vector<std::string> asked;

  // The returned function keeps a pointer to this object, so the object must outlive it and stay
  // where it is. Names pile up in `asked` over repeated parses with the same object.
  EnvironmentLookup lookup() {
    return [this](std::string_view name) -> std::optional<std::string> {
      asked.emplace_back(name);
      const auto found = variables.find(name);
      if (found == variables.end()) return std::nullopt;
      return found->second;
    };
  }
};

// Puts the program name in front, so that a case lists just what follows it; the name comes back
// in the help text as "Usage: selftest".
CommandLine parse(std::vector<std::string> arguments, FakeEnvironment& environment) {
  arguments.insert(arguments.begin(), "selftest");
  return parse_command_line(arguments, environment.lookup());
}

// Because the rest stays at its default, comparing against the result also shows that an argument
// changed nothing beyond what the case names.
RunOptions options_with(const std::function<void(RunOptions&)>& change) {
  RunOptions options;
  change(options);
  return options;
}

TEST(CommandLine, ParsesRunOptions) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::map<std::string, std::string, std::less<>> environment;
    RunOptions options;
  };
  const Case cases[] = {
      {"nothing", {}, {}, RunOptions{}},
      {"filters around a skip",
       {"a", "--skip", "b", "c", "--skip=d"},
       {},
       options_with([](RunOptions& o) {
         // "c" is a filter although it follows a skip: --skip takes one argument, here "b", and
         // the next one stands for itself again.
         o.selection.filters = {"a", "c"};
         o.selection.skip_filters = {"b", "d"};
       })},
      {"flags",
       {"--exact", "--ignored", "--exclude-should-stop", "--list", "--nocapture"},
       {},
       options_with([](RunOptions& o) {
         o.selection.exact = true;
         o.selection.ignored = IgnoredMode::Only;
         o.selection.exclude_should_stop = true;
         o.list = true;
         o.capture = Capture::Off;
       })},
      {"--include-ignored", {"--include-ignored"}, {}, options_with([](RunOptions& o) {
         o.selection.ignored = IgnoredMode::Include;
       })},
      {"-q", {"-q"}, {}, options_with([](RunOptions& o) { o.format = ReportFormat::Terse; })},
      {"--format= over -q", {"--format=pretty", "-q"}, {}, RunOptions{}},
      {"threads", {"--test-threads", "3"}, {}, options_with([](RunOptions& o) {
         o.test_threads = 3;
       })},
      {"threads from the environment",
       {},
       {{"XARU_TEST_THREADS", "12"}},
       options_with([](RunOptions& o) { o.test_threads = 12; })},
      {"the option wins; the variable is not judged",
       {"--test-threads=1"},
       {{"XARU_TEST_THREADS", "bad"}},
       options_with([](RunOptions& o) { o.test_threads = 1; })},
      {"capture off from the environment",
       {},
       {{"XARU_TEST_NOCAPTURE", "1"}},
       options_with([](RunOptions& o) { o.capture = Capture::Off; })},
      {"report time with limits",
       {"--report-time"},
       {{"XARU_TEST_TIME_UNIT", "1,2"}, {"XARU_TEST_TIME_DOC", "0,0"}},
       options_with([](RunOptions& o) {
         // The integration limits stay at their defaults, as their variable is not set. "0,0" is
         // accepted because the two limits may be equal.
         o.time.mode = TimeMode::Report;
         o.time.limits.unit = {milliseconds(1), milliseconds(2)};
         o.time.limits.documentation = {milliseconds(0), milliseconds(0)};
       })},
      {"ensure time wins",
       {"--report-time", "--ensure-time"},
       {{"XARU_TEST_TIME_INTEGRATION", "7,7"}},
       options_with([](RunOptions& o) {
         // Ensure holds although --report-time is given as well.
         o.time.mode = TimeMode::Ensure;
         o.time.limits.integration = {milliseconds(7), milliseconds(7)};
       })},
      {"limits unread without the options", {}, {{"XARU_TEST_TIME_UNIT", "1,2"}}, RunOptions{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEnvironment environment{.variables = c.environment, .asked = {}};
    const CommandLine parsed = parse(c.arguments, environment);
    // The message is fetched only when the assertion fails, so a successful parse never reaches
    // the std::get for the other alternative.
    ASSERT_TRUE(std::holds_alternative<RunOptions>(parsed))
        << std::get<InvalidCommandLine>(parsed).message;
    EXPECT_EQ(std::get<RunOptions>(parsed), c.options);
  }
}

// The environment is read through the lookup alone, and only for what the run needs.
TEST(CommandLine, AsksOnlyForTheVariablesItNeeds) {
  FakeEnvironment plain;
  (void)parse({}, plain);
  // The vectors compare in order, so this also fixes that the thread count is looked up before the
  // capture setting.
  EXPECT_EQ(plain.asked, (std::vector<std::string>{"XARU_TEST_THREADS", "XARU_TEST_NOCAPTURE"}));

  FakeEnvironment timed;
  (void)parse({"--test-threads", "2", "--nocapture", "--report-time"}, timed);
  // The thread and capture options make their variables needless, so neither name appears;
  // --report-time brings in the three limits.
  EXPECT_EQ(timed.asked,
            (std::vector<std::string>{"XARU_TEST_TIME_UNIT", "XARU_TEST_TIME_INTEGRATION",
                                      "XARU_TEST_TIME_DOC"}));
}

TEST(CommandLine, GivesHelpTextAndInvalidLinesAsValues) {
  FakeEnvironment environment;
  // A help request wins over an option given before it: the result is the help text, not options
  // with `list` set.
  const CommandLine help = parse({"--list", "-h"}, environment);
  ASSERT_TRUE(std::holds_alternative<HelpRequested>(help));
  // Comparing the beginning alone leaves the option descriptions free to change.
  EXPECT_TRUE(std::get<HelpRequested>(help).text.starts_with(
      "Runs the tests of this program and reports them on standard output.\n"
      "Usage: selftest [OPTIONS] [FILTER...]\n"));

  const CommandLine invalid = parse({"--test-threads", "-1"}, environment);
  ASSERT_TRUE(std::holds_alternative<InvalidCommandLine>(invalid));
  // The "-1" is taken as the value of --test-threads in spite of its dash, so the message is about
  // the number and not about an unknown option.
  EXPECT_EQ(std::get<InvalidCommandLine>(invalid).message,
            "--test-threads: '-1' is not a number above 0");
}

// Whatever it is handed, it returns a value: the program name may be missing, and an
// argument may be any bytes.
TEST(CommandLine, TakesAnyArguments) {
  FakeEnvironment environment;
  // Calls the parser directly, since parse() would add the program name that has to be missing
  // here.
  EXPECT_TRUE(std::holds_alternative<RunOptions>(
      parse_command_line(std::span<const std::string>(), environment.lookup())));
  const std::vector<std::vector<std::string>> odd = {
      {""},
      {"-"},
      {"--"},
      {"---"},
      {"--=x"},
      {std::string("a\0b", 3)},
      {"--format", ""},
      {"--skip", "--skip"},
      {"\xff\xfe"},
      {"-qq"},
      {"--test-threads", " 1"},
  };
  for (const auto& arguments : odd) {
    // Whether a line is valid is left open; the check is that parsing it ends without an
    // exception.
    EXPECT_NO_THROW((void)parse(arguments, environment));
  }
}

}  // namespace
}  // namespace xaru_test::detail
