#include "xaru_debug/debug_text.hpp"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "xaru_debug/debug.hpp"
#include "xaru_debug/formatter.hpp"
#include "xaru_debug/text_sink.hpp"
#include "xaru_debug_testing/failing_sink.hpp"

namespace {

using xaru_debug::DebugMode;
using xaru_debug::Formatter;

struct TextCase {
  const char* name;
  std::string_view text;
  std::string_view expected;  // the debug form, quotes included
};

// Renders `text` in both modes, refusing each write in turn, and checks the full text.
void expect_debug_form(std::string_view text, std::string_view expected) {
  for (DebugMode mode : {DebugMode::Plain, DebugMode::Pretty}) {
    SCOPED_TRACE(mode == DebugMode::Plain ? "plain" : "pretty");
    const std::string rendered = xaru_debug_testing::expect_every_write_failure_returned(
        [&](Formatter& f) { return xaru_debug::write_debug_text(f, text); }, mode);
    EXPECT_EQ(rendered, expected);
  }
}

using namespace std::string_view_literals;  // "\0"sv keeps its NUL

// Escapes by the character's properties; unchanged otherwise, in either mode.
constexpr TextCase CHARACTER_CASES[] = {
    {"empty", "", R"("")"},
    {"plain ASCII", "tile 7: ok", R"("tile 7: ok")"},
    {"single quote unchanged", "it's", R"("it's")"},
    {"backslash", "a\\b", R"("a\\b")"},
    {"double quote", "say \"hi\"", R"("say \"hi\"")"},
    {"tab, carriage return, line feed", "a\tb\rc\n", R"("a\tb\rc\n")"},
    {"NUL", "a\0b"sv, R"("a\0b")"},
    {"only escapes", "\\\"\n"sv, R"("\\\"\n")"},
    {"other C0 control, no leading zeros", "\x01\x1b", R"("\u{1}\u{1b}")"},
    {"DEL U+007F", "\x7f", R"("\u{7f}")"},
    {"C1 control U+0085", "\u0085", R"("\u{85}")"},
    {"space U+0020 unchanged", " ", R"(" ")"},
    {"no-break space U+00A0 (Zs)", "a\u00a0b", R"("a\u{a0}b")"},
    {"ideographic space U+3000 (Zs)", "\u3000", R"("\u{3000}")"},
    {"line separator U+2028 (Zl)", "\u2028", R"("\u{2028}")"},
    {"paragraph separator U+2029 (Zp)", "\u2029", R"("\u{2029}")"},
    {"byte order mark U+FEFF (Cf)", "\ufeff", R"("\u{feff}")"},
    {"zero width joiner U+200D (Cf, Grapheme_Extend)", "\u200d", R"("\u{200d}")"},
    {"private use U+E000 (Co)", "\ue000", R"("\u{e000}")"},
    {"private use U+10FFFD (Co)", "\U0010fffd", R"("\u{10fffd}")"},
    {"unassigned U+0378 (Cn)", "\u0378", R"("\u{378}")"},
    {"noncharacter U+FFFF (Cn)", "\uffff", R"("\u{ffff}")"},
    {"last code point U+10FFFF (Cn)", "\U0010ffff", R"("\u{10ffff}")"},
    {"combining acute U+0301 after e", "e\u0301", R"("e\u{301}")"},
    {"combining acute U+0301 alone", "\u0301", R"("\u{301}")"},
    {"variation selector U+FE0F after a heart", "\u2764\ufe0f", "\"\u2764\\u{fe0f}\""},
    // Grapheme_Extend beyond the marks of category Mn: a spacing mark and a modifier letter.
    {"Bengali vowel sign AA U+09BE (Mc)", "\u09be", R"("\u{9be}")"},
    {"halfwidth voiced sound mark U+FF9E (Lm)", "\uff9e", R"("\u{ff9e}")"},
    // One printable character of each category that has no ASCII member (Lo: the CJK case).
    {"titlecase letter U+01C5 (Lt) unchanged", "\u01c5", "\"\u01c5\""},
    {"modifier letter U+02B0 (Lm) unchanged", "\u02b0", "\"\u02b0\""},
    {"Devanagari visarga U+0903 (Mc) unchanged", "\u0903", "\"\u0903\""},
    {"Roman numeral one U+2160 (Nl) unchanged", "\u2160", "\"\u2160\""},
    {"superscript two U+00B2 (No) unchanged", "\u00b2", "\"\u00b2\""},
    {"left guillemet U+00AB (Pi) unchanged", "\u00ab", "\"\u00ab\""},
    {"right guillemet U+00BB (Pf) unchanged", "\u00bb", "\"\u00bb\""},
    {"copyright sign U+00A9 (So) unchanged", "\u00a9", "\"\u00a9\""},
    {"e acute unchanged", "caf\u00e9", "\"caf\u00e9\""},
    {"emoji unchanged", "\U0001f600", "\"\U0001f600\""},
    {"CJK unchanged", "\u65e5\u672c", "\"\u65e5\u672c\""},
    {"first two-, three- and four-byte characters", "\u0800\U00010000", "\"\u0800\U00010000\""},
    {"mixed runs", "a\"b\u0301c\td", R"("a\"b\u{301}c\td")"},
};

TEST(DebugText, EscapesByCharacter) {
  for (const TextCase& c : CHARACTER_CASES) {
    SCOPED_TRACE(c.name);
    expect_debug_form(c.text, c.expected);
  }
}

// Printable ASCII covers the categories Lu, Ll, Nd, Pc, Pd, Ps, Pe, Po, Sm, Sc, Sk and the
// space of Zs: all of it but the backslash and the quote comes out as it is.
TEST(DebugText, KeepsPrintableAsciiUnchanged) {
  std::string printable;
  for (char c = ' '; c <= '~'; ++c) {
    if (c != '\\' && c != '"') printable += c;
  }
  expect_debug_form(printable, "\"" + printable + "\"");
}

// Every byte at which no well-formed UTF-8 sequence starts is escaped on its own; the
// characters around it and right after it are kept.
constexpr TextCase INVALID_UTF8_CASES[] = {
    {"byte FF", "\xff", R"("\x{ff}")"},
    {"byte FE between letters",
     "a\xfe"
     "b",
     R"("a\x{fe}b")"},
    {"stray continuation byte", "\x80", R"("\x{80}")"},
    {"two stray continuation bytes", "\xbf\x80", R"("\x{bf}\x{80}")"},
    {"C0 lead, overlong NUL", "\xc0\x80", R"("\x{c0}\x{80}")"},
    {"C1 lead, overlong DEL", "\xc1\xbf", R"("\x{c1}\x{bf}")"},
    {"three-byte overlong slash", "\xe0\x80\xaf", R"("\x{e0}\x{80}\x{af}")"},
    {"four-byte overlong", "\xf0\x8f\xbf\xbf", R"("\x{f0}\x{8f}\x{bf}\x{bf}")"},
    {"first surrogate U+D800", "\xed\xa0\x80", R"("\x{ed}\x{a0}\x{80}")"},
    {"last surrogate U+DFFF", "\xed\xbf\xbf", R"("\x{ed}\x{bf}\x{bf}")"},
    {"U+110000", "\xf4\x90\x80\x80", R"("\x{f4}\x{90}\x{80}\x{80}")"},
    {"F5 lead", "\xf5\x80\x80\x80", R"("\x{f5}\x{80}\x{80}\x{80}")"},
    {"truncated at the end", "\xe2\x82", R"("\x{e2}\x{82}")"},
    {"truncated four-byte at the end", "\xf0\x9f\x98", R"("\x{f0}\x{9f}\x{98}")"},
    // The rest of the character lies just past the text's end and must not be read.
    {"truncated by the end of the text", std::string_view("\xe2\x82\xac", 2), R"("\x{e2}\x{82}")"},
    {"truncated before a letter",
     "\xe2\x82"
     "A",
     R"("\x{e2}\x{82}A")"},
    {"lead before a valid character", "\xc3\xc3\xa9", "\"\\x{c3}\u00e9\""},
    {"truncated before a valid character", "\xf0\x9f\xe2\x82\xac", "\"\\x{f0}\\x{9f}\u20ac\""},
    {"last valid before the surrogates U+D7FF (Cn)", "\xed\x9f\xbf", R"("\u{d7ff}")"},
    {"invalid byte next to escapes", "\n\xff\\", R"("\n\x{ff}\\")"},
};

TEST(DebugText, EscapesEachInvalidUtf8Byte) {
  for (const TextCase& c : INVALID_UTF8_CASES) {
    SCOPED_TRACE(c.name);
    expect_debug_form(c.text, c.expected);
  }
}

// A run of characters that need no escape reaches the sink whole, however long.
TEST(DebugText, WritesEachRunInOneWrite) {
  const std::string run(1000, 'x');
  const std::string text = run + "\u00e9\U0001f600" + run + "\n" + run;
  xaru_debug_testing::FailingSink sink;
  Formatter f(sink);
  ASSERT_TRUE(xaru_debug::write_debug_text(f, text).has_value());
  EXPECT_EQ(sink.attempts(), 5u);  // quote, run, \n, run, quote
  EXPECT_EQ(sink.text(), "\"" + run + "\u00e9\U0001f600" + run + "\\n" + run + "\"");
}

// Records each write apart, so that a test sees the sequence of writes, empty ones included.
class WriteLog final : public xaru_debug::TextSink {
 public:
  [[nodiscard]] xaru_debug::WriteResult write(std::string_view text) override {
    writes.emplace_back(text);
    return {};
  }
  std::vector<std::string> writes;
};

// No empty run is written: not before an escape at the start or right after another escape,
// and not after an escape at the end.
TEST(DebugText, WritesNoEmptyRuns) {
  WriteLog log;
  Formatter f(log);
  ASSERT_TRUE(xaru_debug::write_debug_text(f, "\tab\n\"c\\").has_value());
  EXPECT_EQ(log.writes,
            (std::vector<std::string>{"\"", "\\t", "ab", "\\n", "\\\"", "c", "\\\\", "\""}));
}

// Owned and static texts take the same debug form through debug_fmt.
TEST(DebugText, OwnedAndStaticTextsRenderAlike) {
  const std::string owned = "a\u0301\"";
  const xaru_debug::StaticText fixed = "a\u0301\"";
  const std::string expected = R"("a\u{301}\"")";
  EXPECT_EQ(xaru_debug_testing::expect_every_write_failure_returned(
                [&](Formatter& f) { return debug_fmt(owned, f); }, DebugMode::Plain),
            expected);
  EXPECT_EQ(xaru_debug_testing::expect_every_write_failure_returned(
                [&](Formatter& f) { return debug_fmt(fixed, f); }, DebugMode::Pretty),
            expected);
}

}  // namespace
