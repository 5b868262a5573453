// Renders any value with a debug text into a std::string, for tests and reports.
//
//   std::string text = xaru_debug::to_debug_string(error);                       // one line
//   std::string pretty =
//       xaru_debug::to_debug_string(error, xaru_debug::DebugMode::Pretty);  // one field a line
#ifndef XARU_DEBUG_TO_DEBUG_STRING_HPP_
#define XARU_DEBUG_TO_DEBUG_STRING_HPP_

#include <string>

#include "xaru_debug/debug.hpp"
#include "xaru_debug/formatter.hpp"
#include "xaru_debug/text_sink.hpp"

namespace xaru_debug {

/// The debug text of `value` in `mode`. A string sink never fails, so neither does this.
template <Debug T>
[[nodiscard]] std::string to_debug_string(const T& value, DebugMode mode = DebugMode::Plain) {
  StringSink sink;
  Formatter f(sink, mode);
  (void)debug_fmt(value, f);
  return sink.take();
}

}  // namespace xaru_debug

#endif  // XARU_DEBUG_TO_DEBUG_STRING_HPP_
