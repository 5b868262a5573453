/*
 * Builds the text as a one-field DebugTuple, which lays it out in either mode.
 */
#include "xaru_package/not_in_schema.hpp"

#include "xaru_debug/debug_tuple.hpp"

namespace xaru_package {

xaru_debug::WriteResult debug_fmt(const NotInSchema& error, xaru_debug::Formatter& f) {
  return xaru_debug::DebugTuple(f, "NotInSchema").field(error.value()).finish();
}

}  // namespace xaru_package
