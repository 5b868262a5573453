#include "xaru_runtime/report_destination.hpp"

#include <mutex>

#include <unistd.h>

#include "fd_write.hpp"

namespace xaru_runtime {
namespace {

// Null while the thread reports to standard error.
thread_local xaru_debug::TextSink* current_sink = nullptr;

// A write to a pipe may be split; the lock keeps concurrent reports whole.
std::mutex standard_error_lock;

}  // namespace

void write_report(std::string_view text) {
  if (current_sink != nullptr) {
    (void)current_sink->write(text);
    return;
  }
  const std::lock_guard<std::mutex> lock(standard_error_lock);
  detail::write_all_to_fd(STDERR_FILENO, text);
}

ReportRedirect::ReportRedirect(xaru_debug::TextSink& sink) noexcept : previous_(current_sink) {
  current_sink = &sink;
}

ReportRedirect::~ReportRedirect() { current_sink = previous_; }

}  // namespace xaru_runtime
