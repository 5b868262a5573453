/*
 * Feeds test descriptors to the JSON listing writer, parses the text it produced and compares
 * whole JSON objects. One table of descriptors serves all the tests: it is written first one
 * descriptor per writer, then as a complete listing between a start and an end event. The last
 * test swaps the string sink for one that refuses writes, to see the error come back from each
 * call.
 */
#include "json_listing_writer.hpp"

#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "json_junit_test_support.hpp"
#include "xaru_debug/text_sink.hpp"
#include "xaru_debug_testing/failing_sink.hpp"

namespace xaru_test::detail {
namespace {

using nlohmann::json;
using xaru_test_testing::parse_json_lines;

// Gives the descriptors a function to hold; the expected events have no key for it.
TestResult passes() { return {}; }

// Pairs a descriptor with the complete event expected for it. The comparison covers the whole
// object, so a missing key and a surplus key both fail. That is how the table tells a null
// ignore_message, which is written, from expected_stop_text, which is left out unless the stop is
// expected with a text.
struct ListCase {
  const char* name;
  TestDescriptor test;
  json expected;
};

// Every field of the descriptor but the function, each set to a value of its own, so that a
// field written from the wrong member shows.
const ListCase LIST_CASES[] = {
    {"a unit test with every field set",
     {.name = "tests::every_field",
      .ignore = true,
      .ignore_message = xaru_debug::StaticText("needs a device"),
      .source_path = "crates/x/src/lib.cpp",
      .start_line = 11,
      .start_column = 22,
      .end_line = 33,
      .end_column = 44,
      .expected_stop = ExpectedStop::expected_with_text("overflow"),
      .compile_fail = true,
      .no_run = false,
      .kind = TestKind::Unit,
      .function = TestFunction::plain(&passes)},
     {{"type", "test"},
      {"event", "discovered"},
      {"name", "tests::every_field"},
      {"kind", "unit"},
      {"ignore", true},
      {"ignore_message", "needs a device"},
      {"source_path", "crates/x/src/lib.cpp"},
      {"start_line", 11},
      {"start_col", 22},
      {"end_line", 33},
      {"end_col", 44},
      {"expected_stop", "expected_with_text"},
      {"expected_stop_text", "overflow"},
      {"compile_fail", true},
      {"no_run", false}}},
    {"defaults: no ignore message is null, no stop text is absent",
     {.name = "bare", .function = TestFunction::plain(&passes)},
     {{"type", "test"},
      {"event", "discovered"},
      {"name", "bare"},
      {"kind", "unspecified"},
      {"ignore", false},
      {"ignore_message", nullptr},
      {"source_path", ""},
      {"start_line", 0},
      {"start_col", 0},
      {"end_line", 0},
      {"end_col", 0},
      {"expected_stop", "not_expected"},
      {"compile_fail", false},
      {"no_run", false}}},
    {"an integration test expected to stop, no-run",
     {.name = "it::stops",
      .expected_stop = ExpectedStop::expected(),
      .no_run = true,
      .kind = TestKind::Integration,
      .function = TestFunction::plain(&passes)},
     {{"type", "test"},
      {"event", "discovered"},
      {"name", "it::stops"},
      {"kind", "integration"},
      {"ignore", false},
      {"ignore_message", nullptr},
      {"source_path", ""},
      {"start_line", 0},
      {"start_col", 0},
      {"end_line", 0},
      {"end_col", 0},
      {"expected_stop", "expected"},
      {"compile_fail", false},
      {"no_run", true}}},
    {"a documentation test whose texts are not UTF-8",
     {.name = "doc\xff",
      .ignore_message = xaru_debug::StaticText("\xfe"),
      .source_path = "src/\xc0.md",
      .expected_stop = ExpectedStop::expected_with_text("\x80"),
      .kind = TestKind::Documentation,
      .function = TestFunction::plain(&passes)},
     {{"type", "test"},
      {"event", "discovered"},
      {"name", "doc\\x{ff}"},
      {"kind", "documentation"},
      {"ignore", false},
      {"ignore_message", "\\x{fe}"},
      {"source_path", "src/\\x{c0}.md"},
      {"start_line", 0},
      {"start_col", 0},
      {"end_line", 0},
      {"end_col", 0},
      {"expected_stop", "expected_with_text"},
      {"expected_stop_text", "\\x{80}"},
      {"compile_fail", false},
      {"no_run", false}}},
};

TEST(JsonListingWriter, WritesEveryDescriptorField) {
  for (const ListCase& c : LIST_CASES) {
    SCOPED_TRACE(c.name);
    xaru_debug::StringSink out;
    // A new sink and writer for each case, so the text holds this one event; test_listed needs no
    // listing_started before it.
    JsonListingWriter writer(out);
    ASSERT_TRUE(writer.test_listed(c.test));
    const std::vector<json> events = parse_json_lines(out.text());
    // Stops the test here on a wrong count, since events[0] below needs an element.
    ASSERT_EQ(events.size(), 1u) << out.text();
    // JSON objects compare by key and value, so the order of the keys in the line is not checked
    // here.
    EXPECT_EQ(events[0], c.expected);
  }
}

TEST(JsonListingWriter, FramesTheTestsWithDiscoveryAndCounts) {
  xaru_debug::StringSink out;
  JsonListingWriter writer(out);
  ASSERT_TRUE(writer.listing_started(4));
  for (const ListCase& c : LIST_CASES) ASSERT_TRUE(writer.test_listed(c.test));
  // The 7 tests filtered out are known to the caller alone; none of them passes through
  // test_listed.
  ASSERT_TRUE(writer.listing_ended(4, 7));
  const std::vector<json> events = parse_json_lines(out.text());
  // One discovery line, four tests and one completed line make six.
  ASSERT_EQ(events.size(), 6u) << out.text();
  EXPECT_EQ(
      events.front(),
      (json{{"type", "suite"}, {"event", "discovery"}, {"test_count", 4}, {"format_version", 1}}));
  // listing_ended is given 4 and 7 but no ignored count, so the writer has to count ignored tests
  // as they are listed. Just the first descriptor sets ignore; the documentation one has an ignore
  // message with ignore left false, and must not be counted.
  EXPECT_EQ(events.back(), (json{{"type", "suite"},
                                 {"event", "completed"},
                                 {"tests", 4},
                                 {"benchmarks", 0},
                                 {"ignored", 1},
                                 {"filtered_out", 7}}));
}

TEST(JsonListingWriter, ReturnsTheSinksFailureOfEachEvent) {
  using xaru_debug_testing::INJECTED_FAILURE;
  // Refuses the first write and those after it, so each of the three calls meets the failure.
  xaru_debug_testing::FailingSink out(1);
  JsonListingWriter writer(out);
  EXPECT_EQ(writer.listing_started(1), std::unexpected(INJECTED_FAILURE));
  EXPECT_EQ(writer.test_listed(LIST_CASES[0].test), std::unexpected(INJECTED_FAILURE));
  EXPECT_EQ(writer.listing_ended(1, 0), std::unexpected(INJECTED_FAILURE));
  // Three events make three attempts: each event is a single write, and an earlier failure does
  // not keep the writer from trying the next.
  EXPECT_EQ(out.attempts(), 3u);
}

}  // namespace
}  // namespace xaru_test::detail
