// Builds the tuple shape of a debug text: a name and unnamed fields in parentheses.
//
//   return xaru_debug::DebugTuple(f, "Invalid").field(message).finish();
//
// Plain:  Invalid("abc")            Pretty:  Invalid(
//                                                "abc",
//                                            )
// A tuple with no fields renders as its name alone.
#ifndef XARU_DEBUG_DEBUG_TUPLE_HPP_
#define XARU_DEBUG_DEBUG_TUPLE_HPP_

#include <string_view>
#include <utility>

#include "xaru_debug/debug.hpp"
#include "xaru_debug/formatter.hpp"
#include "xaru_debug/indenting_writer.hpp"
#include "xaru_debug/write_result.hpp"

namespace xaru_debug {

/// After the first failed write every further call does nothing; finish() returns that failure.
class DebugTuple {
 public:
  /// Writes `name` at once.
  DebugTuple(Formatter& f, std::string_view name);

  /// Adds a field rendered by its own debug text, in the formatter's mode.
  template <Debug T>
  DebugTuple& field(const T& value) {
    return field_with([&value](Formatter& inner) { return debug_fmt(value, inner); });
  }

  /// Adds a field that `render` writes to the formatter it is given.
  template <DebugWriter F>
  DebugTuple& field_with(F&& render) {
    if (!result_) return *this;
    if (!f_->alternate()) {
      result_ = write_separator();
      if (result_) result_ = std::forward<F>(render)(*f_);
    } else {
      result_ = write_separator();
      if (!result_) return *this;
      IndentingWriter writer(f_->sink());
      Formatter inner(writer, f_->mode());
      result_ = std::forward<F>(render)(inner);
      if (result_) result_ = inner.write(",\n");
    }
    ++fields_;
    return *this;
  }

  /// Closes the parentheses; returns success or the first failure.
  [[nodiscard]] WriteResult finish();

 private:
  [[nodiscard]] WriteResult write_separator();

  Formatter* f_;
  WriteResult result_;
  int fields_ = 0;
};

}  // namespace xaru_debug

#endif  // XARU_DEBUG_DEBUG_TUPLE_HPP_
