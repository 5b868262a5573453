/*
 * Writes a struct's debug text, name first, and keeps the outcome in result_ until finish()
 * returns it.
 */
#include "xaru_debug/debug_struct.hpp"

namespace xaru_debug {

DebugStruct::DebugStruct(Formatter& f, std::string_view name) : f_(&f), result_(f.write(name)) {}

WriteResult DebugStruct::write_field_head(Formatter& f, std::string_view name) const {
  if (!f.alternate()) {
    if (auto r = f.write(fields_ == 0 ? " { " : ", "); !r) return r;
  }
  if (auto r = f.write(name); !r) return r;
  return f.write(": ");
}

WriteResult DebugStruct::open_pretty_field() {
  // Later fields follow the ",\n" that ended the previous one.
  return fields_ == 0 ? f_->write(" {\n") : WriteResult{};
}

// Without fields no brace was opened, so none is closed. An earlier failure is returned as it
// stands.
WriteResult DebugStruct::finish() {
  if (result_ && fields_ > 0) result_ = f_->write(f_->alternate() ? "}" : " }");
  return result_;
}

}  // namespace xaru_debug
