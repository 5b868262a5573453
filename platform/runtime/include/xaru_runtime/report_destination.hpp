// Where the current thread's stop reports go: standard error, unless a ReportRedirect on
// this thread points them at a sink (the test runner captures a test's output this way).
//
//   xaru_debug::StringSink captured;
//   {
//     xaru_runtime::ReportRedirect redirect(captured);
//     run_test();  // a stop in here is reported into `captured`
//   }              // reports go where they went before
#ifndef XARU_RUNTIME_REPORT_DESTINATION_HPP_
#define XARU_RUNTIME_REPORT_DESTINATION_HPP_

#include <string_view>

#include "xaru_debug/text_sink.hpp"

namespace xaru_runtime {

/// How long a report waits, at most, for a full standard error that is non-blocking (set so
/// by whoever shares it) to take a byte again; then the rest of the report is dropped. A
/// reader that drains, however slowly, gets the whole report; one that never does delays
/// the report's writer by this long, and the report is cut.
inline constexpr int STANDARD_ERROR_WAIT_MILLISECONDS = 2000;

/// Writes `text` in one piece to the current thread's report destination: the innermost
/// live ReportRedirect's sink, or else standard error, written unbuffered with write(2)
/// and never interleaved with another thread's report there. Interrupted and partial writes
/// are carried on. A failed write is dropped: a report has nowhere else to go.
void write_report(std::string_view text);

/// Points the current thread's reports at `sink` for the guard's lifetime and then restores
/// the previous destination. Other threads are not affected. The guard must be destroyed on
/// the thread that made it, and guards must end in reverse order of their making (scopes
/// ensure both). The sink must outlive the guard.
class ReportRedirect {
 public:
  explicit ReportRedirect(xaru_debug::TextSink& sink) noexcept;
  ReportRedirect(const ReportRedirect&) = delete;
  ReportRedirect& operator=(const ReportRedirect&) = delete;
  ~ReportRedirect();

 private:
  xaru_debug::TextSink* previous_;
};

}  // namespace xaru_runtime

#endif  // XARU_RUNTIME_REPORT_DESTINATION_HPP_
