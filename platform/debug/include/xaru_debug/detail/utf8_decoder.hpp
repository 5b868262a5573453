// Strict decoding of one UTF-8 character (by ICU), for the debug form of a text and for
// the test runner's reports, which replace what is not well-formed.
//
//   std::string_view rest = "\xC3\xA9t\xC3\xA9";
//   if (auto c = xaru_debug::detail::decode_utf8_character(rest)) rest.remove_prefix(c->length);
//
// Only the well-formed sequences of the Unicode standard decode: no overlong forms, no
// surrogates, nothing above U+10FFFF, no truncated sequence, no stray continuation byte.
#ifndef XARU_DEBUG_DETAIL_UTF8_DECODER_HPP_
#define XARU_DEBUG_DETAIL_UTF8_DECODER_HPP_

#include <cstddef>
#include <optional>
#include <string_view>

namespace xaru_debug::detail {

/// A character and the number of bytes (1 to 4) that encode it.
struct DecodedCharacter {
  char32_t code_point;
  std::size_t length;
};

/// The character whose encoding starts `text`; nullopt when `text` is empty or does not
/// start with a well-formed UTF-8 sequence.
[[nodiscard]] std::optional<DecodedCharacter> decode_utf8_character(std::string_view text);

}  // namespace xaru_debug::detail

#endif  // XARU_DEBUG_DETAIL_UTF8_DECODER_HPP_
