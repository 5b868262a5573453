/*
 * Captures the calling thread's stack with Boost.Stacktrace and appends it to the report as text.
 */
#include "stack_trace.hpp"

#include <cstddef>

#include <boost/stacktrace.hpp>

namespace xaru_runtime::detail {

void append_stack_trace(std::string& report) {
  // Resolving names and growing strings can allocate, so this must not run in a signal handler.
  const boost::stacktrace::stacktrace trace;
  report += "stack backtrace:\n";
  std::size_t index = 0;
  for (const boost::stacktrace::frame& frame : trace) {
    std::string name = frame.name();
    report += "  ";
    report += std::to_string(index++);
    report += ": ";
    report += name.empty() ? "<unknown>" : name;
    report += '\n';
    const std::string file = frame.source_file();
    const std::size_t line = frame.source_line();
    if (!file.empty() && line != 0) {
      report += "        at ";
      report += file;
      report += ':';
      report += std::to_string(line);
      report += '\n';
    }
  }
}

}  // namespace xaru_runtime::detail
