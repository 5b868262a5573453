/*
 * Renders a stop's report into one string and passes it on in a single write_report call. Two
 * process-wide values choose its ending: the cached environment setting and the flag that a stop
 * has been reported.
 */
#include "xaru_runtime/reporter.hpp"

#include <atomic>
#include <cstdlib>
#include <string>

#include "stack_trace.hpp"
#include "xaru_runtime/report_destination.hpp"
#include "xaru_runtime/thread_identity.hpp"

namespace xaru_runtime {
namespace {

bool stack_traces_enabled() {
  static const bool enabled = [] {
    const char* value = std::getenv(std::string(STACK_TRACE_VARIABLE).c_str());
    return value != nullptr && !std::string_view(value).empty() && std::string_view(value) != "0";
  }();
  return enabled;
}

std::atomic<bool> stop_reported{false};

}  // namespace

void report_stop(std::string_view message, std::source_location location) {
  std::string report = "\nthread '";
  report += current_thread_name();
  report += "' (";
  report += std::to_string(current_thread_id());
  report += ") stopped at ";
  report += location.file_name();
  report += ':';
  report += std::to_string(location.line());
  report += ':';
  report += std::to_string(location.column());
  report += ":\n";
  report += message;
  report += '\n';

  // exchange returns the old value, so when several threads stop at once just one of them sees
  // false and can add the note.
  const bool first_stop = !stop_reported.exchange(true);
  if (stack_traces_enabled()) {
    detail::append_stack_trace(report);
  } else if (first_stop) {
    report += "note: run with XARU_BACKTRACE=1 to show a stack trace\n";
  }
  write_report(report);
}

}  // namespace xaru_runtime
