// The reporter of a stop: what a failed check or a tripped guard writes before it unwinds.
//
//   xaru_runtime::report_stop("index out of range", std::source_location::current());
//
// writes, to the current thread's report destination (see report_destination.hpp):
//
//   (an empty line)
//   thread 'main' (12345) stopped at crates/xaru-driver/src/lib.cpp:10:5:
//   index out of range
//   note: run with XARU_BACKTRACE=1 to show a stack trace
//
// The thread's name and OS id come from thread_identity.hpp. The note appears on the first
// stop of the process only. With the environment variable XARU_BACKTRACE set to anything
// but "" or "0" (read once, at the first stop), every report ends with a stack trace of the
// thread instead (see "stack backtrace:" in the report).
#ifndef XARU_RUNTIME_REPORTER_HPP_
#define XARU_RUNTIME_REPORTER_HPP_

#include <source_location>
#include <string_view>

namespace xaru_runtime {

/// The environment variable that switches stack traces in stop reports on.
inline constexpr std::string_view STACK_TRACE_VARIABLE = "XARU_BACKTRACE";

/// Renders the report of a stop with `message` at `location` (its path as the compiler
/// recorded it, made relative to the source tree by the build) and writes it in one piece.
/// A message of several lines is written as it is.
void report_stop(std::string_view message, std::source_location location);

}  // namespace xaru_runtime

#endif  // XARU_RUNTIME_REPORTER_HPP_
