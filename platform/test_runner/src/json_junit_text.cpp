#include "json_junit_text.hpp"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>

#include "xaru_debug/detail/utf8_decoder.hpp"

namespace xaru_test::detail {
namespace {

enum class Characters { AnyUtf8, Xml };

// Whether `c` may be written as it is into the XML report; see as_xml_text for the
// carriage return.
bool fits_xml(char32_t c) {
  if (c < 0x20) return c == U'\t' || c == U'\n';
  return c != 0xFFFE && c != 0xFFFF;
}

void append_hex_escape(std::string& out, char kind, std::uint32_t value) {
  std::array<char, 16> buffer{'\\', kind, '{'};
  // Eight hex digits hold any 32-bit value, so the conversion cannot run out of room.
  char* end = std::to_chars(buffer.data() + 3, buffer.data() + buffer.size() - 1, value, 16).ptr;
  *end++ = '}';
  out.append(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

std::string replace_unfit(std::string_view text, Characters fit) {
  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::size_t position = 0;
  while (position < text.size()) {
    const std::uint8_t lead = bytes[position];
    // Printable ASCII is fit for both forms: decide it inline, without the decoder.
    if (lead >= 0x20 && lead < 0x80) {
      const std::size_t run_start = position;
      while (position < text.size() && bytes[position] >= 0x20 && bytes[position] < 0x80) {
        ++position;
      }
      out.append(text.substr(run_start, position - run_start));
      continue;
    }
    const auto decoded = xaru_debug::detail::decode_utf8_character(text.substr(position));
    if (!decoded) {
      append_hex_escape(out, 'x', lead);
      position += 1;
      continue;
    }
    const char32_t c = decoded->code_point;
    if (fit == Characters::Xml && !fits_xml(c)) {
      append_hex_escape(out, 'u', static_cast<std::uint32_t>(c));
    } else {
      out.append(text.substr(position, decoded->length));
    }
    position += decoded->length;
  }
  return out;
}

}  // namespace

std::string with_invalid_utf8_replaced(std::string_view text) {
  return replace_unfit(text, Characters::AnyUtf8);
}

std::string as_xml_text(std::string_view text) { return replace_unfit(text, Characters::Xml); }

}  // namespace xaru_test::detail
