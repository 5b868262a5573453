#include "utf8_decoder.hpp"

#include <algorithm>
#include <cstdint>

#include <unicode/utf8.h>

namespace xaru_debug::detail {

std::optional<DecodedCharacter> decode_utf8_character(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // A character takes four bytes at most; the bound also keeps ICU's int32_t indexes safe.
  const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), 4));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::int32_t next = 0;
  UChar32 code_point = 0;
  // ICU's strict decoder: overlong forms, surrogates, values above U+10FFFF, truncated
  // sequences and stray continuation bytes all yield a negative code point.
  U8_NEXT(bytes, next, length, code_point);
  if (code_point < 0) return std::nullopt;
  return DecodedCharacter{static_cast<char32_t>(code_point), static_cast<std::size_t>(next)};
}

}  // namespace xaru_debug::detail
