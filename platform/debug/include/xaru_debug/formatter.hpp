// A formatter is what a debug rendering writes to: a sink plus the plain/pretty mode.
//
//   xaru_debug::StringSink sink;
//   xaru_debug::Formatter f(sink, xaru_debug::DebugMode::Pretty);
//   if (auto r = f.write("Invalid("); !r) return r;
#ifndef XARU_DEBUG_FORMATTER_HPP_
#define XARU_DEBUG_FORMATTER_HPP_

#include <string_view>

#include "xaru_debug/text_sink.hpp"
#include "xaru_debug/write_result.hpp"

namespace xaru_debug {

/// The two forms of a debug text: one line, or one field per line (the alternate form).
enum class DebugMode { Plain, Pretty };

/// Borrows a sink for the length of a rendering; it owns nothing.
class Formatter {
 public:
  /// Writes to `sink`, which must outlive the formatter, in `mode`.
  explicit Formatter(TextSink& sink, DebugMode mode = DebugMode::Plain)
      : sink_(&sink), mode_(mode) {}

  /// Writes `text` to the sink; returns the sink's failure unchanged.
  [[nodiscard]] WriteResult write(std::string_view text) { return sink_->write(text); }

  [[nodiscard]] DebugMode mode() const { return mode_; }
  /// True in the pretty form, which puts each field on a line of its own.
  [[nodiscard]] bool alternate() const { return mode_ == DebugMode::Pretty; }
  /// The sink this formatter writes to, for wrapping it (see IndentingWriter).
  [[nodiscard]] TextSink& sink() const { return *sink_; }

 private:
  TextSink* sink_;
  DebugMode mode_;
};

}  // namespace xaru_debug

#endif  // XARU_DEBUG_FORMATTER_HPP_
