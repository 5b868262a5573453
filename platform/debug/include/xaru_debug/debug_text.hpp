// The debug form of a text: quoted, with backslash escapes for what would not read back.
//
//   write_debug_text(f, "a\"b\n");  // writes "a\"b\n" with the quote and line feed escaped
//
// Inside the quotes: \\ and \" for backslash and quote; \t \r \n \0 for tab, carriage
// return, line feed and NUL; \u{hex} (lower case, no leading zeros) for a character with
// the Unicode property Grapheme_Extend or one that is not printable; \x{hex} for each byte
// that is not part of valid UTF-8. Every other character, the single quote included, is
// written unchanged. The pretty mode does not change a text's debug form.
#ifndef XARU_DEBUG_DEBUG_TEXT_HPP_
#define XARU_DEBUG_DEBUG_TEXT_HPP_

#include <string_view>

#include "xaru_debug/formatter.hpp"
#include "xaru_debug/write_result.hpp"

namespace xaru_debug {

/// Writes `text` in its debug form. Bytes that are not UTF-8 are escaped, never passed on.
[[nodiscard]] WriteResult write_debug_text(Formatter& f, std::string_view text);

}  // namespace xaru_debug

#endif  // XARU_DEBUG_DEBUG_TEXT_HPP_
