// Test support: sinks that record every write and can refuse one, to prove that renderings
// return the sink's failure unchanged and write nothing after it.
//
//   xaru_debug_testing::expect_every_write_failure_returned(
//       [&](xaru_debug::Formatter& f) { return debug_fmt(error, f); }, DebugMode::Pretty);
#ifndef XARU_DEBUG_TESTING_FAILING_SINK_HPP_
#define XARU_DEBUG_TESTING_FAILING_SINK_HPP_

#include <cstddef>
#include <functional>
#include <string>
#include <system_error>

#include "xaru_debug/formatter.hpp"
#include "xaru_debug/text_sink.hpp"
#include "xaru_debug/write_result.hpp"

namespace xaru_debug_testing {

/// The failure a FailingSink returns: distinctive, so a test can tell it was passed on as is.
inline const xaru_debug::WriteError INJECTED_FAILURE{
    std::make_error_code(std::errc::no_space_on_device)};

/// Refuses its `fail_at`-th write (counted from 1; 0 refuses none) and every write after it.
/// Keeps what the earlier writes delivered and counts every attempt.
class FailingSink final : public xaru_debug::TextSink {
 public:
  explicit FailingSink(std::size_t fail_at = 0) : fail_at_(fail_at) {}

  [[nodiscard]] xaru_debug::WriteResult write(std::string_view text) override;

  [[nodiscard]] const std::string& text() const { return text_; }
  [[nodiscard]] std::size_t attempts() const { return attempts_; }

 private:
  std::size_t fail_at_;
  std::size_t attempts_ = 0;
  std::string text_;
};

using Rendering = std::function<xaru_debug::WriteResult(xaru_debug::Formatter&)>;

/// Renders once to learn the writes it makes, then once per write k with the k-th write
/// refused, and checks (with GoogleTest expectations) that each time the rendering returns
/// INJECTED_FAILURE, attempts no write after the refused one, and leaves the text of the
/// first k - 1 writes in the sink. Returns the full text of the unrefused rendering.
std::string expect_every_write_failure_returned(const Rendering& render,
                                                xaru_debug::DebugMode mode);

}  // namespace xaru_debug_testing

#endif  // XARU_DEBUG_TESTING_FAILING_SINK_HPP_
