// What "has a debug text" means, and the debug texts of the basic values.
//
// A type takes part by offering, in its own namespace, a function found by argument-dependent
// lookup:
//
//   xaru_debug::WriteResult debug_fmt(const MyError& e, xaru_debug::Formatter& f);
//
// which writes its debug text in the formatter's mode and returns the sink's first failure.
// Integers render in decimal; owned and static texts in the debug form of a text.
#ifndef XARU_DEBUG_DEBUG_HPP_
#define XARU_DEBUG_DEBUG_HPP_

#include <concepts>
#include <string>
#include <string_view>

#include "xaru_debug/debug_text.hpp"
#include "xaru_debug/decimal.hpp"
#include "xaru_debug/formatter.hpp"
#include "xaru_debug/static_text.hpp"
#include "xaru_debug/write_result.hpp"

namespace xaru_debug {

/// An integer in decimal.
template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>)
[[nodiscard]] WriteResult debug_fmt(T value, Formatter& f) {
  return write_decimal(f, value);
}

/// A text in its debug form (see debug_text.hpp), in both modes alike.
[[nodiscard]] inline WriteResult debug_fmt(std::string_view text, Formatter& f) {
  return write_debug_text(f, text);
}

[[nodiscard]] inline WriteResult debug_fmt(const std::string& text, Formatter& f) {
  return write_debug_text(f, text);
}

[[nodiscard]] inline WriteResult debug_fmt(StaticText text, Formatter& f) {
  return write_debug_text(f, text.view());
}

/// A value with a debug text: `debug_fmt(value, formatter)` is found and returns WriteResult.
template <typename T>
concept Debug = requires(const T& value, Formatter& f) {
  { debug_fmt(value, f) } -> std::same_as<WriteResult>;
};

/// Something that renders a field itself: called with the formatter to write to.
template <typename F>
concept DebugWriter = std::invocable<F&, Formatter&> &&
                      std::same_as<std::invoke_result_t<F&, Formatter&>, WriteResult>;

}  // namespace xaru_debug

#endif  // XARU_DEBUG_DEBUG_HPP_
