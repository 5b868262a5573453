// A sink that indents everything written through it by four spaces per line.
//
//   xaru_debug::IndentingWriter writer(f.sink());
//   (void)writer.write("a\nb\n");  // the sink receives "    a\n    b\n"
//
// Writers nest: a writer over a writer indents by eight spaces, and so on. Pass the outer
// writer as a TextSink& (as Formatter::sink() gives it): `IndentingWriter inner(outer)`
// with `outer` an IndentingWriter names the deleted copy constructor.
#ifndef XARU_DEBUG_INDENTING_WRITER_HPP_
#define XARU_DEBUG_INDENTING_WRITER_HPP_

#include <string_view>

#include "xaru_debug/text_sink.hpp"
#include "xaru_debug/write_result.hpp"

namespace xaru_debug {

/// Puts four spaces before the first character of every line that passes through it:
/// before the very first character, and before the first character after each line feed.
/// Nothing is written after a final line feed until more text comes.
class IndentingWriter final : public TextSink {
 public:
  explicit IndentingWriter(TextSink& inner) : inner_(&inner) {}

  /// Passes `text` on with indentation; stops at the inner sink's first failure.
  [[nodiscard]] WriteResult write(std::string_view text) override;

 private:
  TextSink* inner_;
  bool at_line_start_ = true;
};

}  // namespace xaru_debug

#endif  // XARU_DEBUG_INDENTING_WRITER_HPP_
