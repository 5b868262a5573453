/*
 * Checks the JUnit writer from its helpers up to the finished document. Small tables cover how a
 * test name is split into class and name and how a duration is printed. A fixed run of six
 * outcomes is then written under a decimal-comma locale and read back by xmllint and junitparser.
 * The writer holds back its output until suite_ended, so the last tests look at when the sink is
 * first written to and at what follows a refused write.
 */
#include "junit_report_writer.hpp"

#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "json_junit_test_support.hpp"
#include "xaru_debug/text_sink.hpp"
#include "xaru_debug_testing/failing_sink.hpp"

namespace xaru_test::detail {
namespace {

using namespace std::string_view_literals;
using nlohmann::json;

TestResult passes() { return {}; }

// constexpr so that the descriptors below can be compile-time constants.
constexpr TestDescriptor unit(xaru_debug::StaticText name) {
  return {.name = name, .kind = TestKind::Unit, .function = TestFunction::plain(&passes)};
}

struct CaseNameCase {
  const char* name = nullptr;
  TestDescriptor test;
  JunitCaseName expected;
};

// Only unit tests are split, at the last "::". In "a:::b" that separator starts at index 2, which
// leaves "a:" as the class and "b" as the name. Other kinds use the kind as the class and keep the
// whole name, even one that contains "::".
TEST(JunitCaseName, SplitsAUnitTestsNameAtTheLastSeparator) {
  const auto kind = [](TestKind k, xaru_debug::StaticText name) {
    return TestDescriptor{.name = name, .kind = k, .function = TestFunction::plain(&passes)};
  };
  const CaseNameCase cases[] = {
      {"one level", unit("tests::framing"), {"tests", "framing"}},
      {"the last separator counts", unit("a::b::c"), {"a::b", "c"}},
      {"no separator: the suite is the class", unit("framing"), {"selftest", "framing"}},
      {"a leading separator leaves an empty class", unit("::framing"), {"", "framing"}},
      {"a trailing separator leaves an empty name", unit("tests::"), {"tests", ""}},
      {"a single colon is no separator", unit("a:b"), {"selftest", "a:b"}},
      {"three colons: the last two separate", unit("a:::b"), {"a:", "b"}},
      {"integration: the kind, the name whole",
       kind(TestKind::Integration, "it::x"),
       {"integration", "it::x"}},
      {"documentation", kind(TestKind::Documentation, "doc::y"), {"documentation", "doc::y"}},
      {"unspecified", kind(TestKind::Unspecified, "z::w"), {"unspecified", "z::w"}},
  };
  for (const CaseNameCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The second argument is the suite's name; in this table it shows up just for unit names
    // without a separator.
    EXPECT_EQ(junit_case_name(c.test, "selftest"), c.expected);
  }
}

TEST(JunitSeconds, WritesSixDecimalsWithADotInAnyLocale) {
  const xaru_test_testing::DecimalCommaLocale comma;
  EXPECT_EQ(junit_seconds(Seconds(0.0)), "0.000000");
  EXPECT_EQ(junit_seconds(Seconds(0.00125)), "0.001250");
  // Rounded, not cut off: 0.0000004 goes down to zero, while 0.0000006 in the next check goes up
  // to 0.000001.
  EXPECT_EQ(junit_seconds(Seconds(0.0000004)), "0.000000");
  EXPECT_EQ(junit_seconds(Seconds(0.0000006)), "0.000001");
  // Seven digits before the dot would show thousands separators if the locale's grouping got in.
  EXPECT_EQ(junit_seconds(Seconds(1234567.5)), "1234567.500000");
}

TestOutcome outcome(TestOutcome::Kind kind, double seconds, std::string message = {},
                    std::string output = {}) {
  return {.kind = kind,
          .message = std::move(message),
          .captured_output = std::move(output),
          .duration = Seconds(seconds),
          .time_verdict = TimeVerdict::WithinLimits};
}

constexpr TestDescriptor PASSES = unit("tests::passes");
constexpr TestDescriptor FAILS = unit("tests::fails");
// Has no separator, so its class is the suite's name, and it fails with neither message nor
// output.
constexpr TestDescriptor FAILS_QUIETLY = unit("fails_quietly");
constexpr TestDescriptor IGNORED{.name = "it::ignored",
                                 .ignore = true,
                                 .ignore_message = xaru_debug::StaticText("needs <a> \"device\""),
                                 .kind = TestKind::Integration,
                                 .function = TestFunction::plain(&passes)};
constexpr TestDescriptor IGNORED_SILENTLY{.name = "doc::ignored",
                                          .ignore = true,
                                          .kind = TestKind::Documentation,
                                          .function = TestFunction::plain(&passes)};
// The byte 0x01 sorts before ':' (0x3a), so this test comes ahead of tests::fails although its
// outcome arrives last. Sorting by the escaped name would put it after tests::passes, because a
// backslash is 0x5c.
constexpr TestDescriptor ODD_NAME = unit("tests\x01::odd\xff");

// Captured output as a test can make it: colour escapes, a NUL, a bell, a carriage return,
// markup characters, and bytes that are not UTF-8 next to characters that are.
constexpr std::string_view ODD_OUTPUT =
    "\nthread 'tests::fails' (42) stopped at a.cpp:1:2:\n"
    "\x1b[31mred\x1b[0m \0 \x07 a\r\nb <tag> & \"q\" 'a' ]]> \xff\xc3\xa9\xe2\x82 done\n"sv;

// Writes six outcomes: two passed, two failed, two ignored. Just the first two tests get a
// test_started, so a case in the document depends on test_ended alone.
void write_document(xaru_debug::TextSink& out) {
  JunitReportWriter writer(out, "xaru_runner_program");
  EXPECT_TRUE(writer.suite_started(6));
  EXPECT_TRUE(writer.test_started(PASSES));
  EXPECT_TRUE(writer.test_ended(PASSES, outcome(TestOutcome::Kind::Passed, 0.00125)));
  EXPECT_TRUE(writer.test_started(FAILS));
  EXPECT_TRUE(writer.test_ended(
      FAILS, outcome(TestOutcome::Kind::Failed, 1.5, "did not stop\nat a.cpp:1:2 \x1b!",
                     std::string(ODD_OUTPUT))));
  EXPECT_TRUE(writer.test_ended(FAILS_QUIETLY, outcome(TestOutcome::Kind::Failed, 0.25)));
  EXPECT_TRUE(writer.test_ended(IGNORED, outcome(TestOutcome::Kind::Ignored, 0.0)));
  EXPECT_TRUE(writer.test_ended(IGNORED_SILENTLY, outcome(TestOutcome::Kind::Ignored, 0.0)));
  EXPECT_TRUE(writer.test_ended(ODD_NAME, outcome(TestOutcome::Kind::Passed, 0.5)));
  // The duration is the suite's own figure, not a sum: the cases add up to 2.25125 seconds, but
  // 2.75 is expected in the document.
  const auto result =
      writer.suite_ended({.passed = 2, .failed = 2, .ignored = 2, .duration = Seconds(2.75)});
  EXPECT_TRUE(result);
}

// The time is expected both as a number and as text, the text to pin the six decimals. std::stod
// follows the C locale, so this must run after the comma locale is gone: under it, parsing
// "1.500000" would stop at the dot and give 1.
json expected_case(std::string classname, std::string name, std::string time,
                   json results = json::array()) {
  return {{"classname", classname},
          {"name", name},
          {"time", std::stod(time)},
          {"time_text", time},
          {"results", results}};
}

// The document read back by junitparser, a consumer of JUnit files, and checked by
// xmllint, written while a test body had set a decimal-comma locale.
TEST(JunitReportWriter, WritesADocumentThatConsumersReadBack) {
  xaru_debug::StringSink out;
  {
    // The guard covers the writing alone; the readers and the expectations below run with it gone.
    const xaru_test_testing::DecimalCommaLocale comma;
    write_document(out);
  }
  const std::string& xml = out.text();
  EXPECT_TRUE(xml.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")) << xml;
  EXPECT_EQ(xaru_test_testing::xmllint_complaints(xml), "");
  const auto read = xaru_test_testing::read_with_junitparser(xml);
  ASSERT_TRUE(read.has_value());
  const json& document = *read;  // NOLINT(bugprone-unchecked-optional-access): asserted above
  EXPECT_EQ(document["root"], "testsuites");
  // Stops the test unless there is exactly one suite, since the next line takes element 0.
  ASSERT_EQ(document["suites"].size(), 1u);
  const json& suite = document["suites"][0];
  EXPECT_EQ(suite["name"], "xaru_runner_program");
  EXPECT_EQ(suite["tests"], 6);
  EXPECT_EQ(suite["failures"], 2);
  EXPECT_EQ(suite["errors"], 0);
  // Ignored tests are counted as skipped.
  EXPECT_EQ(suite["skipped"], 2);
  EXPECT_EQ(suite["time_text"], "2.750000");

  // The markup characters come back as themselves because the parser undoes their escaping.
  // Control characters and bad bytes were replaced before that, so their escapes stay as text: the
  // cut-off sequence e2 82 gives two escapes, while the complete c3 a9 next to it survives.
  const std::string odd_output_read =
      "\nthread 'tests::fails' (42) stopped at a.cpp:1:2:\n"
      "\\u{1b}[31mred\\u{1b}[0m \\u{0} \\u{7} a\\u{d}\nb <tag> & \"q\" 'a' ]]> "
      "\\x{ff}\xc3\xa9\\x{e2}\\x{82} done\n";
  // In the order of the tests' names, not the order the outcomes came in.
  const json expected_cases = json::array({
      expected_case("documentation", "doc::ignored", "0.000000",
                    json::array({{{"tag", "skipped"}, {"message", nullptr}, {"text", nullptr}}})),
      expected_case("xaru_runner_program", "fails_quietly", "0.250000",
                    json::array({{{"tag", "failure"}, {"message", nullptr}, {"text", nullptr}}})),
      expected_case(
          "integration", "it::ignored", "0.000000",
          json::array(
              {{{"tag", "skipped"}, {"message", "needs <a> \"device\""}, {"text", nullptr}}})),
      expected_case("tests\\u{1}", "odd\\x{ff}", "0.500000"),
      expected_case("tests", "fails", "1.500000",
                    json::array({{{"tag", "failure"},
                                  {"message", "did not stop\nat a.cpp:1:2 \\u{1b}!"},
                                  {"text", odd_output_read}}})),
      expected_case("tests", "passes", "0.001250"),
  });
  // Equal sizes keep the index below inside both arrays.
  ASSERT_EQ(suite["cases"].size(), expected_cases.size());
  for (std::size_t i = 0; i < expected_cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(suite["cases"][i], expected_cases[i]);
  }
}

TEST(JunitReportWriter, WritesNothingBeforeTheSuiteEnds) {
  xaru_debug::StringSink out;
  JunitReportWriter writer(out, "p");
  ASSERT_TRUE(writer.suite_started(1));
  ASSERT_TRUE(writer.test_started(PASSES));
  ASSERT_TRUE(writer.test_ended(PASSES, outcome(TestOutcome::Kind::Passed, 0.0)));
  // Still empty after an outcome has been handed over: the totals and the sorted order of the
  // cases are not settled before the end.
  EXPECT_EQ(out.text(), "");
  ASSERT_TRUE(writer.suite_ended({.passed = 1}));
  EXPECT_NE(out.text().find("<testcase classname=\"tests\" name=\"passes\""), std::string::npos)
      << out.text();
}

// A document large enough for pugixml to hand it over in several writes: refusing each in
// turn, the writer returns the refusal and attempts nothing after it.
TEST(JunitReportWriter, ReturnsTheFirstRefusedWriteAndWritesNothingAfter) {
  // Builds the same document on each call, with a new writer and four failures of 100,000
  // characters each. The results of test_ended are dropped because nothing is written there; a
  // refusal can only come out of suite_ended.
  const auto write_large = [](xaru_debug::TextSink& out) {
    JunitReportWriter writer(out, "p");
    const std::string output(100'000, 'x');
    for (int i = 0; i < 4; ++i) {
      (void)writer.test_ended(FAILS, outcome(TestOutcome::Kind::Failed, 0.0, "", output));
    }
    return writer.suite_ended({.failed = 4});
  };
  // Refuses nothing, and so gives the full text and the number of writes it takes.
  xaru_debug_testing::FailingSink whole;
  ASSERT_TRUE(write_large(whole));
  // At least three writes, so that the loop refuses a first, a middle and a last one.
  ASSERT_GT(whole.attempts(), 2u);
  for (std::size_t refused = 1; refused <= whole.attempts(); ++refused) {
    SCOPED_TRACE(refused);
    xaru_debug_testing::FailingSink out(refused);
    EXPECT_EQ(write_large(out), std::unexpected(xaru_debug_testing::INJECTED_FAILURE));
    // The refused write counts as an attempt. With refused = 3, two writes are accepted, the third
    // fails, and a fourth would make this 4.
    EXPECT_EQ(out.attempts(), refused);
    // What was accepted before the refusal is an unchanged beginning of the full document, empty
    // when the first write is refused.
    EXPECT_TRUE(whole.text().starts_with(out.text()));
  }
}

}  // namespace
}  // namespace xaru_test::detail
