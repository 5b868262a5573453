#include "utf8_decoder.hpp"

namespace xaru_debug::detail {

std::optional<DecodedCharacter> decode_utf8_character(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return DecodedCharacter{lead, 1};

  // The well-formed sequences by lead byte. Only the second byte's range varies with the
  // lead; it is what excludes overlong forms, surrogates and code points above U+10FFFF.
  std::size_t length = 0;
  char32_t code_point = 0;
  unsigned char second_min = 0x80;
  unsigned char second_max = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0Fu;
    if (lead == 0xE0) second_min = 0xA0;
    if (lead == 0xED) second_max = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07u;
    if (lead == 0xF0) second_min = 0x90;
    if (lead == 0xF4) second_max = 0x8F;
  } else {
    return std::nullopt;  // a continuation byte, C0, C1 or F5..FF
  }
  if (text.size() < length) return std::nullopt;

  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const unsigned char min = i == 1 ? second_min : 0x80;
    const unsigned char max = i == 1 ? second_max : 0xBF;
    if (byte < min || byte > max) return std::nullopt;
    code_point = (code_point << 6) | (byte & 0x3Fu);
  }
  return DecodedCharacter{code_point, length};
}

}  // namespace xaru_debug::detail
