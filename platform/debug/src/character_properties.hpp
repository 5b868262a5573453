// The Unicode properties that decide whether the debug form of a text escapes a character,
// as the ICU library gives them for the Unicode version it carries.
//
//   if (detail::has_grapheme_extend(c) || !detail::is_printable(c)) write_escape(c);
#ifndef XARU_DEBUG_SRC_CHARACTER_PROPERTIES_HPP_
#define XARU_DEBUG_SRC_CHARACTER_PROPERTIES_HPP_

namespace xaru_debug::detail {

/// True when `c` has the binary property Grapheme_Extend (combining marks, joiners, ...).
[[nodiscard]] bool has_grapheme_extend(char32_t c);

/// False when the general category of `c` is Zs (other than the space U+0020), Zl, Zp, Cc,
/// Cf, Cs, Co or Cn; true otherwise. A value above U+10FFFF counts as unassigned.
[[nodiscard]] bool is_printable(char32_t c);

}  // namespace xaru_debug::detail

#endif  // XARU_DEBUG_SRC_CHARACTER_PROPERTIES_HPP_
