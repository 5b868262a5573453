// Fuzzes the debug form of a text (write_debug_text) over arbitrary bytes, through a sink
// that refuses one write chosen by the input. On every input:
// - with a write refused, the rendering returns that write's failure unchanged, attempts
//   no write after it, and the sink holds exactly the writes before it;
// - with none refused, the output reads back to the input under the escape rules, read by
//   a reader of its own here (UTF-8 by its bit layout, the character rules through ICU);
// - the pretty mode renders the same text as the plain one.
//
// Input: bytes 0-1 the write to refuse (little-endian, counted from 1; 0 or past the last
// write refuses none), byte 2 the error number the sink fails with, then the text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unicode/uchar.h>

#include "fuzz_check.hpp"
#include "xaru_debug/debug_text.hpp"
#include "xaru_debug/formatter.hpp"
#include "xaru_debug/text_sink.hpp"
#include "xaru_debug/write_result.hpp"
#include "xaru_debug_testing/utf8_reference.hpp"

namespace {

using xaru_fuzz::fail;
using xaru_fuzz::require;

// Records each write, refuses the `refuse_at`-th (0: none) and counts every attempt.
class RefusingSink final : public xaru_debug::TextSink {
 public:
  RefusingSink(std::size_t refuse_at, xaru_debug::WriteError failure)
      : refuse_at_(refuse_at), failure_(failure) {}

  xaru_debug::WriteResult write(std::string_view text) override {
    ++attempts_;
    require(!refused_, "no write is attempted after the refused one");
    if (attempts_ == refuse_at_) {
      refused_ = true;
      return std::unexpected(failure_);
    }
    writes_.emplace_back(text);
    return {};
  }

  [[nodiscard]] const std::vector<std::string>& writes() const { return writes_; }
  [[nodiscard]] std::size_t attempts() const { return attempts_; }

 private:
  std::size_t refuse_at_;
  xaru_debug::WriteError failure_;
  std::size_t attempts_ = 0;
  bool refused_ = false;
  std::vector<std::string> writes_;
};

std::string joined(const std::vector<std::string>& writes, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += writes[i];
  return text;
}

using xaru_debug_testing::encode_utf8;
using xaru_debug_testing::read_utf8;

bool has_short_escape(std::uint32_t c) {
  return c == '\\' || c == '"' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

// The documented rule: escaped when it has a short escape, the property Grapheme_Extend, or
// the general category Zs (other than the space), Zl, Zp, Cc, Cf, Cs, Co or Cn.
bool needs_escape(std::uint32_t c) {
  if (has_short_escape(c)) return true;
  const auto icu = static_cast<UChar32>(c);
  if (u_hasBinaryProperty(icu, UCHAR_GRAPHEME_EXTEND) != 0) return true;
  switch (u_charType(icu)) {
    case U_SPACE_SEPARATOR: return c != ' ';
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED: return true;
    default: return false;
  }
}

// Reads `{hex}` at the start of `text`: lower-case digits, no leading zero, at most
// `max_digits`; the value and the length read, or nothing when it is not that.
struct Braced {
  std::uint32_t value;
  std::size_t length;
};

std::optional<Braced> read_braced_hex(std::string_view text, std::size_t max_digits) {
  if (text.empty() || text[0] != '{') return std::nullopt;
  std::uint32_t value = 0;
  std::size_t i = 1;
  for (; i < text.size() && text[i] != '}'; ++i) {
    const char d = text[i];
    const bool digit = d >= '0' && d <= '9';
    const bool letter = d >= 'a' && d <= 'f';
    if ((!digit && !letter) || i > max_digits) return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(digit ? d - '0' : d - 'a' + 10);
  }
  const std::size_t digits = i - 1;
  if (i == text.size() || digits == 0 || (digits > 1 && text[1] == '0')) return std::nullopt;
  return Braced{value, i + 1};
}

// Reads `rendered` back under the escape rules, checking each piece against `input` as it
// goes: a raw character must not need an escape, an escape must be the one its character
// has, and \x{..} must stand for a byte at which no well-formed character starts.
void expect_reads_back(std::string_view rendered, std::string_view input) {
  require(rendered.size() >= 2 && rendered.front() == '"' && rendered.back() == '"',
          "the debug form is quoted");
  std::string_view body = rendered.substr(1, rendered.size() - 2);
  std::string decoded;
  while (!body.empty()) {
    const std::string_view rest = input.substr(decoded.size());
    if (body[0] != '\\') {
      const auto c = read_utf8(body);
      if (!c) fail("unescaped output is well-formed UTF-8");
      require(!needs_escape(c->code_point), "an unescaped character needs no escape");
      decoded.append(body.substr(0, c->length));
      body.remove_prefix(c->length);
      continue;
    }
    require(body.size() >= 2, "a backslash starts an escape");
    const char kind = body[1];
    body.remove_prefix(2);
    std::optional<char> simple;
    switch (kind) {
      case '\\': simple = '\\'; break;
      case '"': simple = '"'; break;
      case 't': simple = '\t'; break;
      case 'r': simple = '\r'; break;
      case 'n': simple = '\n'; break;
      case '0': simple = '\0'; break;
      default: break;
    }
    if (simple) {
      decoded.push_back(*simple);
      continue;
    }
    require(kind == 'u' || kind == 'x', R"(an escape is one of \\ \" \t \r \n \0 \u \x)");
    const auto braced = read_braced_hex(body, kind == 'u' ? 6 : 2);
    if (!braced) fail("a hex escape is {lower-case hex without leading zeros}");
    body.remove_prefix(braced->length);
    if (kind == 'u') {
      const std::uint32_t c = braced->value;
      require(c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF), "\\u{} holds a scalar value");
      require(needs_escape(c) && !has_short_escape(c),
              "\\u{} stands for a character that needs it and has no short escape");
      decoded += encode_utf8(c);
    } else {
      require(braced->length == 4, "\\x{} holds two hex digits");
      require(!read_utf8(rest).has_value(), "\\x{} stands for a byte that starts no character");
      decoded.push_back(static_cast<char>(braced->value));
    }
    require(input.substr(0, decoded.size()) == decoded, "the output reads back as the input");
  }
  require(decoded == input, "the output reads back as the whole input");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t refuse_at = data[0] | (std::size_t{data[1]} << 8);
  const xaru_debug::WriteError failure{std::error_code(1 + data[2], std::generic_category())};
  const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);

  // Every write delivered, in both modes.
  RefusingSink plain_sink(0, failure);
  xaru_debug::Formatter plain(plain_sink, xaru_debug::DebugMode::Plain);
  require(xaru_debug::write_debug_text(plain, text).has_value(), "a sink that takes all succeeds");
  const std::string rendered = joined(plain_sink.writes(), plain_sink.writes().size());
  expect_reads_back(rendered, text);

  RefusingSink pretty_sink(0, failure);
  xaru_debug::Formatter pretty(pretty_sink, xaru_debug::DebugMode::Pretty);
  require(xaru_debug::write_debug_text(pretty, text).has_value(), "a sink that takes all succeeds");
  require(pretty_sink.writes() == plain_sink.writes(), "the pretty mode writes the same");

  // The chosen write refused.
  RefusingSink refusing(refuse_at, failure);
  xaru_debug::Formatter f(
      refusing, refuse_at % 2 == 0 ? xaru_debug::DebugMode::Plain : xaru_debug::DebugMode::Pretty);
  const xaru_debug::WriteResult result = xaru_debug::write_debug_text(f, text);
  const std::size_t writes = plain_sink.writes().size();
  if (refuse_at == 0 || refuse_at > writes) {
    require(result.has_value(), "without a refusal the rendering succeeds");
    require(refusing.writes() == plain_sink.writes(), "without a refusal it writes the same");
  } else {
    require(!result.has_value() && result.error() == failure,
            "the refused write's failure comes back unchanged");
    require(refusing.attempts() == refuse_at, "nothing is attempted after the refused write");
    require(joined(refusing.writes(), refusing.writes().size()) ==
                joined(plain_sink.writes(), refuse_at - 1),
            "the writes before the refused one are delivered as they would be");
  }
  return 0;
}
