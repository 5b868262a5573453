// Capture of a test's reports: while on, the current thread's stop reports go into a
// buffer of the capture's own instead of standard error (see xaru_runtime::ReportRedirect).
//
//   xaru_test::detail::ReportCapture capture(xaru_test::detail::Capture::On);
//   run_the_test();                            // its reports are kept
//   std::string output = capture.finish();     // and handed over here
#ifndef XARU_TEST_SRC_REPORT_CAPTURE_HPP_
#define XARU_TEST_SRC_REPORT_CAPTURE_HPP_

#include <optional>
#include <string>

#include "xaru_debug/text_sink.hpp"
#include "xaru_runtime/report_destination.hpp"

namespace xaru_test::detail {

/// On: a test's reports go into its captured output. Off: they go where the thread's
/// reports go anyway (standard error), at the moment they are made.
enum class Capture { On, Off };

/// Captures for its lifetime, or until finish(). Make, finish and destroy it on one thread.
class ReportCapture {
 public:
  explicit ReportCapture(Capture capture) {
    if (capture == Capture::On) redirect_.emplace(captured_);
  }
  ReportCapture(const ReportCapture&) = delete;
  ReportCapture& operator=(const ReportCapture&) = delete;
  ~ReportCapture() = default;

  /// Ends the capture and hands over what it caught; empty when capture was off.
  [[nodiscard]] std::string finish() {
    redirect_.reset();
    return captured_.take();
  }

 private:
  xaru_debug::StringSink captured_;
  std::optional<xaru_runtime::ReportRedirect> redirect_;  // after the sink: ends first
};

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_REPORT_CAPTURE_HPP_
