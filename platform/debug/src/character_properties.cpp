/*
 * Answers both escape questions from ICU's character tables. The functions share only the
 * conversion to ICU's signed code point type and keep no state between calls.
 */
#include "character_properties.hpp"

#include <unicode/uchar.h>

namespace xaru_debug::detail {
namespace {

UChar32 to_icu(char32_t c) { return static_cast<UChar32>(c); }

}  // namespace

bool has_grapheme_extend(char32_t c) {
  return u_hasBinaryProperty(to_icu(c), UCHAR_GRAPHEME_EXTEND) != 0;
}

bool is_printable(char32_t c) {
  // ICU returns the category as a small integer; the cast to the enum, with no default label
  // below, lets a compiler warn when a category has no case.
  switch (static_cast<UCharCategory>(u_charType(to_icu(c)))) {
    // The no-break space U+00A0 shares this category but gives false, so it can't pass for a plain
    // space in the output.
    case U_SPACE_SEPARATOR: return c == U' ';
    case U_UNASSIGNED:  // also U_GENERAL_OTHER_TYPES, Cn
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_PRIVATE_USE_CHAR:
    case U_SURROGATE:
    case U_CHAR_CATEGORY_COUNT:  // never returned; escaping is the safe reading
      return false;
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK:
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_CONNECTOR_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
    case U_MATH_SYMBOL:
    case U_CURRENCY_SYMBOL:
    case U_MODIFIER_SYMBOL:
    case U_OTHER_SYMBOL:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION: return true;
  }
  return false;  // not reached: the switch names every category
}

}  // namespace xaru_debug::detail
