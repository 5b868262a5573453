// The debug form of a text: quoted, with backslash escapes for what would not read back.
//
//   write_debug_text(f, "a\"b\n");  // writes "a\"b\n" with the quote and line feed escaped
//
// Inside the quotes: \\ and \" for backslash and quote; \t \r \n \0 for tab, carriage
// return, line feed and NUL; \u{hex} (lower case, no leading zeros) for a character with
// the Unicode property Grapheme_Extend or one that is not printable (general category Zs
// other than the space, Zl, Zp, Cc, Cf, Cs, Co or Cn), as ICU reports them. Every other
// character, the single quote included, is written unchanged.
//
// The text is read as UTF-8. A byte at which no well-formed UTF-8 sequence starts (a stray
// continuation byte, the lead of a truncated, overlong or surrogate sequence or of one above
// U+10FFFF, or a byte that never occurs in UTF-8) is written as \x{hex}, two lower-case hex
// digits, and reading goes on at the next byte: "\xff" renders "\x{ff}", and "\xc3\xc3\xa9"
// renders "\x{c3}é". Such a byte is never passed on raw. The pretty mode does not change a
// text's debug form.
#ifndef XARU_DEBUG_DEBUG_TEXT_HPP_
#define XARU_DEBUG_DEBUG_TEXT_HPP_

#include <string_view>

#include "xaru_debug/formatter.hpp"
#include "xaru_debug/write_result.hpp"

namespace xaru_debug {

/// Writes `text` in its debug form, in one write per run of unescaped characters and one
/// per escape; returns the first failed write's failure at once, writing nothing after it.
[[nodiscard]] WriteResult write_debug_text(Formatter& f, std::string_view text);

}  // namespace xaru_debug

#endif  // XARU_DEBUG_DEBUG_TEXT_HPP_
