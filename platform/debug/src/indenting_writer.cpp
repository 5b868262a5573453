/*
 * Forwards text to an inner writer, with four spaces ahead of each line.
 */
#include "xaru_debug/indenting_writer.hpp"

namespace xaru_debug {

WriteResult IndentingWriter::write(std::string_view text) {
  while (!text.empty()) {
    if (at_line_start_) {
      if (auto r = inner_->write("    "); !r) return r;
    }
    const std::size_t line_feed = text.find('\n');
    const std::size_t line_length =
        line_feed == std::string_view::npos ? text.size() : line_feed + 1;
    if (auto r = inner_->write(text.substr(0, line_length)); !r) return r;
    // Carried into the next call: after "a" it continues the line unindented, after "a\n" it
    // indents first.
    at_line_start_ = text[line_length - 1] == '\n';
    text.remove_prefix(line_length);
  }
  return {};
}

}  // namespace xaru_debug
