// The check facility: programming errors are checks, not error values. A failed check stops
// the current operation (see stop.hpp) with a report at the check's own location.
//
//   #include "xaru_driver/frame.hpp"  // xaru_driver::frame_tile, FRAME_SIZE
//
//   xaru_driver::FrameBuffer framed = XARU_CHECK_OK(xaru_driver::frame_tile(17, image));
//   XARU_CHECK_EQ(framed.size(), 2 * xaru_driver::FRAME_SIZE);
//   XARU_CHECK(framed.bytes().back() == std::byte{0xFF});  // the last trailer byte
#ifndef XARU_RUNTIME_CHECK_HPP_
#define XARU_RUNTIME_CHECK_HPP_

#include <expected>
#include <source_location>
#include <string>
#include <utility>

#include "xaru_debug/debug.hpp"
#include "xaru_debug/to_debug_string.hpp"
#include "xaru_runtime/stop.hpp"

namespace xaru_runtime::detail {

[[noreturn]] void stop_condition(const char* condition_text, std::source_location here);
[[noreturn]] void stop_unequal(const std::string& left, const std::string& right,
                               std::source_location here);
[[noreturn]] void stop_error_result(const std::string& error_text, std::source_location here);

template <typename L, typename R>
void check_equal(const L& left, const R& right, std::source_location here) {
  if (!(left == right)) {
    stop_unequal(xaru_debug::to_debug_string(left), xaru_debug::to_debug_string(right), here);
  }
}

template <typename T, typename E>
T check_value(std::expected<T, E>&& result, std::source_location here) {
  if (!result) stop_error_result(xaru_debug::to_debug_string(result.error()), here);
  return *std::move(result);
}

}  // namespace xaru_runtime::detail

/// Stops with "assertion failed: " and the condition's source text unless `condition` holds.
/// The text is the preprocessor's spelling of it: runs of white space, line breaks
/// included, become one blank and comments are dropped, so write a condition on one line
/// to have it reported exactly as written.
#define XARU_CHECK(condition) \
  ((condition)                \
       ? static_cast<void>(0) \
       : ::xaru_runtime::detail::stop_condition(#condition, std::source_location::current()))

/// Stops with the value found (left) and the value expected (right) unless they are equal.
#define XARU_CHECK_EQ(left, right) \
  ::xaru_runtime::detail::check_equal((left), (right), std::source_location::current())

/// The value of a std::expected (an rvalue with a value type, not void), or a stop showing
/// the error's plain debug text.
#define XARU_CHECK_OK(result) \
  ::xaru_runtime::detail::check_value((result), std::source_location::current())

#endif  // XARU_RUNTIME_CHECK_HPP_
