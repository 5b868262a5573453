#include "xaru_debug/debug_text.hpp"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>

#include "character_properties.hpp"
#include "xaru_debug/detail/utf8_decoder.hpp"

namespace xaru_debug {
namespace {

// The two-character escape of `c`, or empty when it has none.
std::string_view short_escape(char32_t c) {
  switch (c) {
    case U'\\': return "\\\\";
    case U'"': return "\\\"";
    case U'\t': return "\\t";
    case U'\r': return "\\r";
    case U'\n': return "\\n";
    case U'\0': return "\\0";
    default: return {};
  }
}

// Writes `\<kind>{<value in lower-case hex>}` in one write.
WriteResult write_hex_escape(Formatter& f, char kind, std::uint32_t value) {
  std::array<char, 16> buffer{'\\', kind, '{'};
  // Eight hex digits hold any 32-bit value, so the conversion cannot run out of room.
  char* end = std::to_chars(buffer.data() + 3, buffer.data() + buffer.size() - 1, value, 16).ptr;
  *end++ = '}';
  return f.write(std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())));
}

WriteResult write_character_escape(Formatter& f, char32_t c) {
  if (const std::string_view escape = short_escape(c); !escape.empty()) return f.write(escape);
  return write_hex_escape(f, 'u', static_cast<std::uint32_t>(c));
}

bool is_escaped(char32_t c) {
  return !short_escape(c).empty() || detail::has_grapheme_extend(c) || !detail::is_printable(c);
}

}  // namespace

WriteResult write_debug_text(Formatter& f, std::string_view text) {
  if (auto r = f.write("\""); !r) return r;
  // Characters that need no escape accumulate into a run, written whole before the next
  // escape, so a rendering costs a few writes rather than one per character.
  std::size_t run_start = 0;
  std::size_t position = 0;
  while (position < text.size()) {
    const auto decoded = detail::decode_utf8_character(text.substr(position));
    if (decoded && !is_escaped(decoded->code_point)) {
      position += decoded->length;
      continue;
    }
    if (position > run_start) {
      if (auto r = f.write(text.substr(run_start, position - run_start)); !r) return r;
    }
    if (decoded) {
      if (auto r = write_character_escape(f, decoded->code_point); !r) return r;
      position += decoded->length;
    } else {
      // Escape only this byte: a well-formed character may start at the next one.
      const auto byte = static_cast<unsigned char>(text[position]);
      if (auto r = write_hex_escape(f, 'x', byte); !r) return r;
      position += 1;
    }
    run_start = position;
  }
  if (position > run_start) {
    if (auto r = f.write(text.substr(run_start)); !r) return r;
  }
  return f.write("\"");
}

}  // namespace xaru_debug
