#include "xaru_debug/debug_text.hpp"

namespace xaru_debug {

// Interim form: escapes the ASCII specials only. The Unicode rules replace it.
WriteResult write_debug_text(Formatter& f, std::string_view text) {
  if (auto r = f.write("\""); !r) return r;
  std::size_t plain_start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string_view escape;
    switch (text[i]) {
      case '\\': escape = "\\\\"; break;
      case '"': escape = "\\\""; break;
      case '\t': escape = "\\t"; break;
      case '\r': escape = "\\r"; break;
      case '\n': escape = "\\n"; break;
      case '\0': escape = "\\0"; break;
      default: continue;
    }
    if (i > plain_start) {
      if (auto r = f.write(text.substr(plain_start, i - plain_start)); !r) return r;
    }
    if (auto r = f.write(escape); !r) return r;
    plain_start = i + 1;
  }
  if (plain_start < text.size()) {
    if (auto r = f.write(text.substr(plain_start)); !r) return r;
  }
  return f.write("\"");
}

}  // namespace xaru_debug
