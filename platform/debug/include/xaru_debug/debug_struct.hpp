// Builds the struct shape of a debug text: a name and named fields in braces.
//
//   return xaru_debug::DebugStruct(f, "Io")
//       .field("operation", operation)
//       .field("source", source)
//       .finish();
//
// Plain:  Io { operation: "read", source: ... }
// Pretty: Io {
//             operation: "read",
//             source: ...,
//         }
// A struct with no fields renders as its name alone.
#ifndef XARU_DEBUG_DEBUG_STRUCT_HPP_
#define XARU_DEBUG_DEBUG_STRUCT_HPP_

#include <string_view>
#include <utility>

#include "xaru_debug/debug.hpp"
#include "xaru_debug/formatter.hpp"
#include "xaru_debug/indenting_writer.hpp"
#include "xaru_debug/write_result.hpp"

namespace xaru_debug {

/// After the first failed write every further call does nothing; finish() returns that failure.
class DebugStruct {
 public:
  /// Writes `name` at once.
  DebugStruct(Formatter& f, std::string_view name);

  /// Adds the field `name` rendered by its own debug text, in the formatter's mode.
  template <Debug T>
  DebugStruct& field(std::string_view name, const T& value) {
    return field_with(name, [&value](Formatter& inner) { return debug_fmt(value, inner); });
  }

  /// Adds the field `name` whose value `render` writes to the formatter it is given.
  template <DebugWriter F>
  DebugStruct& field_with(std::string_view name, F&& render) {
    if (!result_) return *this;
    if (!f_->alternate()) {
      result_ = write_field_head(*f_, name);
      if (result_) result_ = std::forward<F>(render)(*f_);
    } else {
      result_ = open_pretty_field();
      if (!result_) return *this;
      IndentingWriter writer(f_->sink());
      Formatter inner(writer, f_->mode());
      result_ = write_field_head(inner, name);
      if (result_) result_ = std::forward<F>(render)(inner);
      if (result_) result_ = inner.write(",\n");
    }
    ++fields_;
    return *this;
  }

  /// Closes the braces; returns success or the first failure.
  [[nodiscard]] WriteResult finish();

 private:
  [[nodiscard]] WriteResult write_field_head(Formatter& f, std::string_view name) const;
  [[nodiscard]] WriteResult open_pretty_field();

  Formatter* f_;
  WriteResult result_;
  int fields_ = 0;
};

}  // namespace xaru_debug

#endif  // XARU_DEBUG_DEBUG_STRUCT_HPP_
