// ElfError: the ELF object-file reader's error, a message of static storage.
//
//   #include "xaru_debug/to_debug_string.hpp"  // xaru_debug::to_debug_string
//
//   xaru_errors::ElfError e("bad magic");
//   xaru_debug::to_debug_string(e);  // ElfError("bad magic")
#ifndef XARU_ERRORS_ELF_ERROR_HPP_
#define XARU_ERRORS_ELF_ERROR_HPP_

#include "xaru_debug/formatter.hpp"
#include "xaru_debug/static_text.hpp"
#include "xaru_debug/write_result.hpp"

namespace xaru_errors {

/// A failure of the ELF reader. Refers to its message, never owns or frees it.
class ElfError {
 public:
  /// Only a string literal is accepted as `message`.
  explicit ElfError(xaru_debug::StaticText message) : message_(message) {}

  [[nodiscard]] xaru_debug::StaticText message() const { return message_; }

 private:
  xaru_debug::StaticText message_;
};

/// Writes `ElfError("...")`, the message in the debug form of a text.
[[nodiscard]] xaru_debug::WriteResult debug_fmt(const ElfError& error, xaru_debug::Formatter& f);

}  // namespace xaru_errors

#endif  // XARU_ERRORS_ELF_ERROR_HPP_
