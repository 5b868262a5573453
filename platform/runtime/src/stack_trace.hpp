// The stack trace that a stop report carries when stack traces are switched on.
#ifndef XARU_RUNTIME_SRC_STACK_TRACE_HPP_
#define XARU_RUNTIME_SRC_STACK_TRACE_HPP_

#include <string>

namespace xaru_runtime::detail {

/// Appends "stack backtrace:" and one line per frame of the calling thread, innermost
/// first: "  N: function", then "        at file:line" where debug information tells it.
/// A frame whose function is unknown shows "<unknown>".
void append_stack_trace(std::string& report);

}  // namespace xaru_runtime::detail

#endif  // XARU_RUNTIME_SRC_STACK_TRACE_HPP_
