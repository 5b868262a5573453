// Where debug text goes: a sink takes text piece by piece and may refuse a write.
//
//   xaru_debug::StringSink sink;
//   (void)sink.write("hello");
//   sink.text();  // "hello"
#ifndef XARU_DEBUG_TEXT_SINK_HPP_
#define XARU_DEBUG_TEXT_SINK_HPP_

#include <string>
#include <string_view>
#include <utility>

#include "xaru_debug/write_result.hpp"

namespace xaru_debug {

/// A destination for text. A write either takes all of `text` or fails.
class TextSink {
 public:
  TextSink() = default;
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;
  virtual ~TextSink();

  /// Writes `text` whole, or returns the sink's failure.
  [[nodiscard]] virtual WriteResult write(std::string_view text) = 0;
};

/// A sink that appends to a string it owns; it never fails.
class StringSink final : public TextSink {
 public:
  [[nodiscard]] WriteResult write(std::string_view text) override;

  /// Everything written so far.
  [[nodiscard]] const std::string& text() const { return text_; }
  /// Hands the text over, leaving the sink empty.
  [[nodiscard]] std::string take() { return std::exchange(text_, std::string()); }

 private:
  std::string text_;
};

}  // namespace xaru_debug

#endif  // XARU_DEBUG_TEXT_SINK_HPP_
