#include "xaru_debug/detail/utf8_decoder.hpp"

#include <algorithm>
#include <cstdint>

#include <unicode/utf8.h>

namespace xaru_debug::detail {
namespace {

// ICU's U8_NEXT stores a byte less 0x80 in a uint8_t and relies on the wrap: a byte below
// 0x80 becomes a value above 0x3F, which its range check then refuses. The conversion is
// the macro's intent, so clang's conversion checks are off for this one call.
#if defined(__clang__)
[[clang::no_sanitize("implicit-signed-integer-truncation", "implicit-integer-sign-change")]]
#endif
UChar32 next_code_point(const std::uint8_t* bytes, std::int32_t length, std::int32_t& next) {
  UChar32 code_point = 0;
  // NOLINTNEXTLINE(bugprone-inc-dec-in-conditions): ICU's macro, sequenced as it means
  U8_NEXT(bytes, next, length, code_point);
  return code_point;
}

}  // namespace

std::optional<DecodedCharacter> decode_utf8_character(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // A character takes four bytes at most; the bound also keeps ICU's int32_t indexes safe.
  const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), 4));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::int32_t next = 0;
  // ICU's strict decoder: overlong forms, surrogates, values above U+10FFFF, truncated
  // sequences and stray continuation bytes all yield a negative code point.
  const UChar32 code_point = next_code_point(bytes, length, next);
  if (code_point < 0) return std::nullopt;
  return DecodedCharacter{static_cast<char32_t>(code_point), static_cast<std::size_t>(next)};
}

}  // namespace xaru_debug::detail
