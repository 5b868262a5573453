#include "xaru_debug/debug_tuple.hpp"

namespace xaru_debug {

DebugTuple::DebugTuple(Formatter& f, std::string_view name) : f_(&f), result_(f.write(name)) {}

WriteResult DebugTuple::write_separator() {
  if (fields_ == 0) return f_->write(f_->alternate() ? "(\n" : "(");
  // In the pretty form the previous field already ended its line with ",\n".
  return f_->alternate() ? WriteResult{} : f_->write(", ");
}

WriteResult DebugTuple::finish() {
  if (result_ && fields_ > 0) result_ = f_->write(")");
  return result_;
}

}  // namespace xaru_debug
