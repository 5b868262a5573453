// Reads the debug form of every code point, and of many ill-formed byte sequences, back
// with a reader of its own: it knows the escapes' syntax and UTF-8's bit layout, not how
// the renderer decides what to escape.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "xaru_debug/to_debug_string.hpp"
#include "xaru_debug_testing/utf8_reference.hpp"

namespace {

using xaru_debug_testing::encode_utf8;
using xaru_debug_testing::is_surrogate;
using xaru_debug_testing::LAST_CODE_POINT;
using xaru_debug_testing::read_utf8;
using xaru_debug_testing::Utf8Character;

// One item of a debug form: a character as itself, a character escaped, or a byte escaped.
struct Unit {
  enum class Kind { Raw, ShortEscape, CodePointEscape, ByteEscape };
  Kind kind;
  std::uint32_t value;
};

std::string hex(std::uint32_t value) {
  std::ostringstream out;
  out << std::hex << value;
  return out.str();
}

// Reads `digits` lower-case hex digits without leading zeros, or nothing.
std::optional<std::uint32_t> read_hex(std::string_view digits) {
  if (digits.empty() || digits.size() > 6 || digits[0] == '0') return std::nullopt;
  std::uint32_t value = 0;
  for (char d : digits) {
    if (d >= '0' && d <= '9') {
      value = value * 16 + static_cast<std::uint32_t>(d - '0');
    } else if (d >= 'a' && d <= 'f') {
      value = value * 16 + static_cast<std::uint32_t>(d - 'a' + 10);
    } else {
      return std::nullopt;
    }
  }
  return value;
}

// Reads a debug form back, rejecting anything but its canonical spelling: an escape in
// another form than the one the rules give, a raw quote, backslash or control character,
// or raw bytes that are not UTF-8.
std::expected<std::vector<Unit>, std::string> read_debug_form(std::string_view form) {
  if (form.size() < 2 || form.front() != '"' || form.back() != '"') {
    return std::unexpected("not quoted");
  }
  std::string_view rest = form.substr(1, form.size() - 2);
  const auto fail = [&](std::string_view what) {
    return std::unexpected(std::string(what) + " at offset " +
                           std::to_string(form.size() - 1 - rest.size()));
  };
  std::vector<Unit> units;
  while (!rest.empty()) {
    if (rest[0] == '"') return fail("raw quote");
    if (rest[0] != '\\') {
      const std::optional<Utf8Character> c = read_utf8(rest);
      if (!c) return fail("raw bytes that are not UTF-8");
      if (c->code_point < 0x20 || (c->code_point >= 0x7F && c->code_point <= 0x9F)) {
        return fail("raw control character");
      }
      units.push_back({Unit::Kind::Raw, c->code_point});
      rest.remove_prefix(c->length);
      continue;
    }
    if (rest.size() < 2) return fail("lone backslash");
    const char kind = rest[1];
    constexpr std::string_view SHORT_LETTERS = "\\\"trn0";
    constexpr char32_t SHORT_VALUES[] = {U'\\', U'"', U'\t', U'\r', U'\n', U'\0'};
    if (const std::size_t i = SHORT_LETTERS.find(kind); i != std::string_view::npos) {
      units.push_back({Unit::Kind::ShortEscape, SHORT_VALUES[i]});
      rest.remove_prefix(2);
      continue;
    }
    if ((kind != 'u' && kind != 'x') || rest.size() < 3 || rest[2] != '{') {
      return fail("unknown escape");
    }
    const std::size_t close = rest.find('}');
    if (close == std::string_view::npos) return fail("unclosed escape");
    const std::optional<std::uint32_t> value = read_hex(rest.substr(3, close - 3));
    if (!value) return fail("bad hex digits");
    if (kind == 'u') {
      if (*value > LAST_CODE_POINT || is_surrogate(*value)) return fail("not a code point");
      if (std::ranges::find(SHORT_VALUES, *value) != std::end(SHORT_VALUES)) {
        return fail("\\u{} for a character with a short escape");
      }
      units.push_back({Unit::Kind::CodePointEscape, *value});
    } else {
      // A byte below 0x80 is a character of its own, so never a byte escape.
      if (*value < 0x80 || *value > 0xFF) return fail("not a non-ASCII byte");
      units.push_back({Unit::Kind::ByteEscape, *value});
    }
    rest.remove_prefix(close + 1);
  }
  return units;
}

// Renders `input` and reads it back, checking it byte for byte: each character unit is the
// well-formed character at its place in `input`, and each byte escape is a byte at which no
// well-formed character starts. Returns the units, or what is wrong.
std::expected<std::vector<Unit>, std::string> read_back(std::string_view input) {
  const std::string form = xaru_debug::to_debug_string(input);
  auto units = read_debug_form(form);
  if (!units) return std::unexpected(units.error() + " in " + form);
  std::size_t offset = 0;
  const auto fail = [&](const std::string& what) {
    return std::unexpected(what + " at input offset " + std::to_string(offset) + " in " + form);
  };
  for (const Unit& unit : *units) {
    const std::string_view rest = input.substr(std::min(offset, input.size()));
    if (unit.kind == Unit::Kind::ByteEscape) {
      if (rest.empty() || static_cast<std::uint8_t>(rest[0]) != unit.value) {
        return fail("byte escape \\x{" + hex(unit.value) + "} for another byte");
      }
      if (read_utf8(rest)) return fail("well-formed character escaped as bytes");
      offset += 1;
    } else {
      const std::optional<Utf8Character> c = read_utf8(rest);
      if (!c || c->code_point != unit.value) {
        return fail("U+" + hex(unit.value) + " read back, not the input's character");
      }
      offset += c->length;
    }
  }
  if (offset != input.size()) return fail("input left over");
  return units;
}

// Every code point, surrogates as their would-be encodings, in batches: each character's
// debug form stands alone, so a batch must read back as its characters in order.
TEST(DebugTextWalk, EveryCodePointReadsBackAsItself) {
  constexpr std::uint32_t BATCH = 4096;
  for (std::uint32_t first = 0; first <= LAST_CODE_POINT; first += BATCH) {
    const std::uint32_t last = std::min(first + BATCH - 1, LAST_CODE_POINT);
    std::string input;
    for (std::uint32_t c = first; c <= last; ++c) input += encode_utf8(c);
    SCOPED_TRACE("batch from U+" + hex(first));
    const auto units = read_back(input);
    ASSERT_TRUE(units.has_value()) << units.error();

    // Which unit is which code point: one unit per character, three per surrogate.
    std::size_t next = 0;
    for (std::uint32_t c = first; c <= last; ++c) {
      if (is_surrogate(c)) {
        for (char byte : encode_utf8(c)) {
          ASSERT_LT(next, units->size());
          ASSERT_EQ((*units)[next].kind, Unit::Kind::ByteEscape) << "U+" << hex(c);
          ASSERT_EQ((*units)[next].value, static_cast<std::uint8_t>(byte)) << "U+" << hex(c);
          ++next;
        }
        continue;
      }
      ASSERT_LT(next, units->size());
      ASSERT_NE((*units)[next].kind, Unit::Kind::ByteEscape) << "U+" << hex(c);
      ASSERT_EQ((*units)[next].value, c) << "U+" << hex(c);
      ++next;
    }
    ASSERT_EQ(next, units->size());
  }
}

// Each lead byte with every second byte, alone and followed by continuation bytes, covers
// stray, truncated, overlong, surrogate and too-large sequences next to well-formed ones.
TEST(DebugTextWalk, ByteSequencesReadBackAsTheirBytes) {
  std::vector<std::string> inputs;
  for (std::uint32_t byte = 0x80; byte <= 0xFF; ++byte) {
    const std::string alone(1, static_cast<char>(byte));
    inputs.push_back(alone);
    inputs.push_back(alone + "a");
    inputs.push_back("a" + alone + "\u00e9");
  }
  for (std::uint32_t lead = 0xC0; lead <= 0xFF; ++lead) {
    for (std::uint32_t second = 0; second <= 0xFF; ++second) {
      std::string input{static_cast<char>(lead), static_cast<char>(second)};
      inputs.push_back(input);
      inputs.push_back(input + "\x80");
      inputs.push_back(input + "\xbf\x80" + "\u20ac");
    }
  }
  for (const std::string& input : inputs) {
    if (const auto units = read_back(input); !units) {
      ADD_FAILURE() << units.error();
      return;  // one report is enough; thousands would bury it
    }
  }
}

}  // namespace
