// Text made fit for the machine-readable reports. JSON must be UTF-8 and XML 1.0 holds
// neither most control characters nor bytes that are not UTF-8, but a test's captured
// output, a failure text or even a name may hold any bytes. What a form cannot hold is
// replaced visibly, in the escape forms of the project's debug texts, never dropped:
//
//   with_invalid_utf8_replaced("a\xff");  // "a\\x{ff}"
//   as_xml_text("a\x1b[0m");              // "a\\u{1b}[0m"
#ifndef XARU_TEST_SRC_JSON_JUNIT_TEXT_HPP_
#define XARU_TEST_SRC_JSON_JUNIT_TEXT_HPP_

#include <string>
#include <string_view>

namespace xaru_test::detail {

/// `text` with each byte that starts no well-formed UTF-8 sequence replaced by `\x{hh}`
/// (its value in lower-case hex); well-formed characters, control characters included,
/// are kept. Decoding resumes at the next byte, so a character right after a bad byte stays.
[[nodiscard]] std::string with_invalid_utf8_replaced(std::string_view text);

/// As with_invalid_utf8_replaced, and each character that XML 1.0 cannot hold (the control
/// characters below U+0020 except tab and line feed; U+FFFE and U+FFFF) replaced by `\u{h}`
/// (its code point in lower-case hex, without leading zeros). A carriage return is replaced
/// too: XML readers turn one written as is into a line feed, so it would be lost unseen.
[[nodiscard]] std::string as_xml_text(std::string_view text);

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_JSON_JUNIT_TEXT_HPP_
