#include "json_junit_text.hpp"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace xaru_test::detail {
namespace {

using namespace std::string_view_literals;

struct TextCase {
  const char* name;
  // A case with a NUL needs the sv suffix: a view made from a plain char pointer ends at the first
  // NUL.
  std::string_view text;
  std::string_view utf8;  // with_invalid_utf8_replaced
  std::string_view xml;   // as_xml_text
};

// Escapes spelled out, byte by byte, in every column: a raw literal would hide them.
// NOLINTBEGIN(modernize-raw-string-literal)
const TextCase TEXT_CASES[] = {
    {"plain ASCII stays", "test tests::a ... ok", "test tests::a ... ok", "test tests::a ... ok"},
    {"tab and line feed stay; carriage return stays in JSON only", "a\tb\nc\r\nd", "a\tb\nc\r\nd",
     "a\tb\nc\\u{d}\nd"},
    {"escape and NUL: kept in JSON, replaced in XML", "\x1b[31mred\x1b[0m\0!"sv,
     "\x1b[31mred\x1b[0m\0!"sv, "\\u{1b}[31mred\\u{1b}[0m\\u{0}!"},
    {"U+001F is the last control replaced, U+0020 the first kept", "\x1f\x20", "\x1f\x20",
     "\\u{1f} "},
    {"DEL and C1 controls are XML characters", "\x7f\xc2\x80\xc2\x9f", "\x7f\xc2\x80\xc2\x9f",
     "\x7f\xc2\x80\xc2\x9f"},
    {"U+FFFD stays, U+FFFE and U+FFFF are no XML characters",
     "\xef\xbf\xbd\xef\xbf\xbe\xef\xbf\xbf", "\xef\xbf\xbd\xef\xbf\xbe\xef\xbf\xbf",
     "\xef\xbf\xbd\\u{fffe}\\u{ffff}"},
    {"characters of two, three and four bytes stay", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
     "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
    {"a byte that starts nothing",
     "a\xff"
     "b",
     "a\\x{ff}b", "a\\x{ff}b"},
    {"a stray continuation byte", "\x80", "\\x{80}", "\\x{80}"},
    {"a truncated sequence at the end, byte by byte", "ok\xe2\x82", "ok\\x{e2}\\x{82}",
     "ok\\x{e2}\\x{82}"},
    {"an overlong form", "\xc0\xaf", "\\x{c0}\\x{af}", "\\x{c0}\\x{af}"},
    {"an encoded surrogate", "\xed\xa0\x80", "\\x{ed}\\x{a0}\\x{80}", "\\x{ed}\\x{a0}\\x{80}"},
    {"above U+10FFFF", "\xf4\x90\x80\x80", "\\x{f4}\\x{90}\\x{80}\\x{80}",
     "\\x{f4}\\x{90}\\x{80}\\x{80}"},
    {"a character right after a bad byte is kept", "\xff\xc3\xa9", "\\x{ff}\xc3\xa9",
     "\\x{ff}\xc3\xa9"},
    {"empty", "", "", ""},
};
// NOLINTEND(modernize-raw-string-literal)

TEST(JsonJunitText, ReplacesWhatEachFormCannotHold) {
  for (const TextCase& c : TEXT_CASES) {
    SCOPED_TRACE(c.name);
    // Both conversions start from the raw text, so the XML one has to handle bad bytes itself.
    EXPECT_EQ(with_invalid_utf8_replaced(c.text), c.utf8);
    EXPECT_EQ(as_xml_text(c.text), c.xml);
  }
}

}  // namespace
}  // namespace xaru_test::detail
