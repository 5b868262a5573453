/*
 * Renders a UTF-8 validation failure as a struct text whose optional length is nested as a value
 * of its own.
 */
#include "xaru_errors/utf8_error.hpp"

#include "xaru_debug/debug_struct.hpp"
#include "xaru_debug/debug_tuple.hpp"

namespace xaru_errors {

xaru_debug::WriteResult debug_fmt(const Utf8Error& error, xaru_debug::Formatter& f) {
  const std::optional<std::uint8_t> error_len = error.error_len();
  return xaru_debug::DebugStruct(f, "Utf8Error")
      .field("valid_up_to", error.valid_up_to())
      .field_with("error_len",
                  [error_len](xaru_debug::Formatter& inner) {
                    // The absent length is a bare word, while a length of 1 becomes the one-field
                    // tuple Some(1).
                    if (!error_len) return inner.write("None");
                    return xaru_debug::DebugTuple(inner, "Some").field(*error_len).finish();
                  })
      .finish();
}

}  // namespace xaru_errors
