// Utf8Error: why a byte sequence is not valid UTF-8, and where it stops being valid.
//
//   #include "xaru_debug/to_debug_string.hpp"  // xaru_debug::to_debug_string
//
//   xaru_errors::Utf8Error e(3, 1);
//   xaru_debug::to_debug_string(e);    // Utf8Error { valid_up_to: 3, error_len: Some(1) }
//   xaru_errors::Utf8Error cut(5, std::nullopt);
//   xaru_debug::to_debug_string(cut);  // Utf8Error { valid_up_to: 5, error_len: None }
#ifndef XARU_ERRORS_UTF8_ERROR_HPP_
#define XARU_ERRORS_UTF8_ERROR_HPP_

#include <cstddef>
#include <cstdint>
#include <optional>

#include "xaru_debug/formatter.hpp"
#include "xaru_debug/write_result.hpp"

namespace xaru_errors {

/// A UTF-8 validation failure. Owns nothing.
class Utf8Error {
 public:
  /// `valid_up_to` bytes from the start are valid UTF-8; `error_len` is the length of the
  /// invalid sequence after them, or nullopt when the input ended inside a sequence.
  Utf8Error(std::size_t valid_up_to, std::optional<std::uint8_t> error_len)
      : valid_up_to_(valid_up_to), error_len_(error_len) {}

  /// The length of the valid prefix, in bytes.
  [[nodiscard]] std::size_t valid_up_to() const { return valid_up_to_; }
  /// The length of the invalid sequence, where the validation could tell it.
  [[nodiscard]] std::optional<std::uint8_t> error_len() const { return error_len_; }

 private:
  std::size_t valid_up_to_;
  std::optional<std::uint8_t> error_len_;
};

/// Writes `Utf8Error { valid_up_to: N, error_len: Some(N) }`, or `error_len: None`.
[[nodiscard]] xaru_debug::WriteResult debug_fmt(const Utf8Error& error, xaru_debug::Formatter& f);

}  // namespace xaru_errors

#endif  // XARU_ERRORS_UTF8_ERROR_HPP_
