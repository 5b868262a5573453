#include "xaru_debug/text_sink.hpp"

namespace xaru_debug {

// Out of line, to give the vtable one home.
TextSink::~TextSink() = default;

WriteResult StringSink::write(std::string_view text) {
  text_.append(text);
  return {};
}

}  // namespace xaru_debug
