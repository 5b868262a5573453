// The debug texts of the small payloads: Utf8Error and ElfError.
#include <optional>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "xaru_debug/formatter.hpp"
#include "xaru_debug_testing/failing_sink.hpp"
#include "xaru_errors/elf_error.hpp"
#include "xaru_errors/utf8_error.hpp"

namespace {

using xaru_debug::DebugMode;
using xaru_debug::Formatter;
using xaru_debug_testing::expect_every_write_failure_returned;
using xaru_errors::ElfError;
using xaru_errors::Utf8Error;

struct Utf8Case {
  const char* name = nullptr;
  Utf8Error error;
  const char* plain = nullptr;
  const char* pretty = nullptr;
};

TEST(Utf8Error, RendersBothModes) {
  // The second argument is optional: a length renders as Some(1) and std::nullopt as None, which
  // stays on one line even in pretty mode. The row with the largest values expects a 64-bit
  // size_t, since SIZE_MAX is written out as 18446744073709551615.
  const Utf8Case cases[] = {
      {"invalid sequence of known length", Utf8Error(3, 1),
       "Utf8Error { valid_up_to: 3, error_len: Some(1) }",
       "Utf8Error {\n"
       "    valid_up_to: 3,\n"
       "    error_len: Some(\n"
       "        1,\n"
       "    ),\n"
       "}"},
      {"input ends inside a sequence", Utf8Error(0, std::nullopt),
       "Utf8Error { valid_up_to: 0, error_len: None }",
       "Utf8Error {\n"
       "    valid_up_to: 0,\n"
       "    error_len: None,\n"
       "}"},
      // The lengths are numbers, not characters: 255 must not come out as a byte.
      {"largest values", Utf8Error(SIZE_MAX, 255),
       "Utf8Error { valid_up_to: 18446744073709551615, error_len: Some(255) }",
       "Utf8Error {\n"
       "    valid_up_to: 18446744073709551615,\n"
       "    error_len: Some(\n"
       "        255,\n"
       "    ),\n"
       "}"},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Refers to the row of the current iteration and is used only within it.
    auto render = [&c](Formatter& f) { return debug_fmt(c.error, f); };
    EXPECT_EQ(expect_every_write_failure_returned(render, DebugMode::Plain), c.plain);
    EXPECT_EQ(expect_every_write_failure_returned(render, DebugMode::Pretty), c.pretty);
  }
}

TEST(ElfError, RendersMessageAsQuotedText) {
  // The message holds real quotes and a real line end. Both must be escaped in the output, so that
  // the line end becomes a backslash and an n and cannot break the layout.
  const ElfError error("bad \"magic\"\n");
  auto render = [&error](Formatter& f) { return debug_fmt(error, f); };
  EXPECT_EQ(expect_every_write_failure_returned(render, DebugMode::Plain),
            R"(ElfError("bad \"magic\"\n"))");
  // Written as an ordinary literal, so each backslash of the output is doubled here: the text
  // itself contains \"magic\"\n, as in the plain form.
  EXPECT_EQ(expect_every_write_failure_returned(render, DebugMode::Pretty),
            "ElfError(\n"
            "    \"bad \\\"magic\\\"\\n\",\n"
            ")");
}

// The message must be a string literal: a pointer or an owned text does not convert.
static_assert(!std::is_constructible_v<ElfError, const char*>);
// These assertions show only refusals; the accepted case is the literal that builds `error` in the
// test above.
static_assert(!std::is_constructible_v<ElfError, std::string>);
static_assert(!std::is_constructible_v<ElfError, std::string_view>);

}  // namespace
