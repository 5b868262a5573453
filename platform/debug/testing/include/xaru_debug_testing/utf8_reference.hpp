// UTF-8 by its bit layout alone, for tests and fuzz targets that read the debug form of a
// text back: a reader and a writer of their own, independent of the decoder under test.
//
//   #include "xaru_debug_testing/utf8_reference.hpp"
//
//   std::string e_acute = xaru_debug_testing::encode_utf8(0xE9);    // "\xC3\xA9"
//   auto c = xaru_debug_testing::read_utf8(e_acute);                 // {0xE9, 2}
#ifndef XARU_DEBUG_TESTING_UTF8_REFERENCE_HPP_
#define XARU_DEBUG_TESTING_UTF8_REFERENCE_HPP_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xaru_debug_testing {

/// The last code point of Unicode.
inline constexpr std::uint32_t LAST_CODE_POINT = 0x10FFFF;

[[nodiscard]] inline bool is_surrogate(std::uint32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

/// `c` (at most LAST_CODE_POINT) in UTF-8's bit layout; a surrogate gets the three bytes it
/// would have, which are not well-formed UTF-8.
[[nodiscard]] inline std::string encode_utf8(std::uint32_t c) {
  std::string out;
  const auto push = [&out](std::uint32_t byte) { out.push_back(static_cast<char>(byte)); };
  if (c < 0x80) {
    push(c);
  } else if (c < 0x800) {
    push(0xC0 | (c >> 6));
    push(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    push(0xE0 | (c >> 12));
    push(0x80 | ((c >> 6) & 0x3F));
    push(0x80 | (c & 0x3F));
  } else {
    push(0xF0 | (c >> 18));
    push(0x80 | ((c >> 12) & 0x3F));
    push(0x80 | ((c >> 6) & 0x3F));
    push(0x80 | (c & 0x3F));
  }
  return out;
}

/// A character and the number of bytes (1 to 4) that encode it.
struct Utf8Character {
  std::uint32_t code_point;
  std::size_t length;
};

/// The well-formed character at the start of `bytes`: the bit patterns decide the length,
/// then the shortest-form, surrogate and range rules reject what is not UTF-8.
[[nodiscard]] inline std::optional<Utf8Character> read_utf8(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  std::size_t length = 0;
  if (lead < 0x80) {
    length = 1;
  } else if ((lead >> 5) == 0b110) {
    length = 2;
  } else if ((lead >> 4) == 0b1110) {
    length = 3;
  } else if ((lead >> 3) == 0b11110) {
    length = 4;
  } else {
    return std::nullopt;
  }
  if (bytes.size() < length) return std::nullopt;
  std::uint32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    if ((byte >> 6) != 0b10) return std::nullopt;
    c = (c << 6) | (byte & 0x3Fu);
  }
  constexpr std::uint32_t SHORTEST[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < SHORTEST[length] || is_surrogate(c) || c > LAST_CODE_POINT) return std::nullopt;
  return Utf8Character{c, length};
}

}  // namespace xaru_debug_testing

#endif  // XARU_DEBUG_TESTING_UTF8_REFERENCE_HPP_
