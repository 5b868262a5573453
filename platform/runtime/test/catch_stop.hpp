// Runs code that is expected to stop, for tests that look at the stop it raised.
#ifndef XARU_RUNTIME_TEST_CATCH_STOP_HPP_
#define XARU_RUNTIME_TEST_CATCH_STOP_HPP_

#include <optional>
#include <utility>

#include "xaru_debug/text_sink.hpp"
#include "xaru_runtime/report_destination.hpp"
#include "xaru_runtime/stop.hpp"

namespace xaru_runtime_test {

/// The Stop that `code` raised, or nothing when it returned. Its report goes into `reports`.
template <typename F>
std::optional<xaru_runtime::Stop> catch_stop(F&& code, xaru_debug::StringSink& reports) {
  const xaru_runtime::ReportRedirect redirect(reports);
  try {
    std::forward<F>(code)();
  } catch (const xaru_runtime::Stop& stop) {
    return stop;
  }
  return std::nullopt;
}

/// The same, with the report dropped.
template <typename F>
std::optional<xaru_runtime::Stop> catch_stop(F&& code) {
  xaru_debug::StringSink reports;
  return catch_stop(std::forward<F>(code), reports);
}

}  // namespace xaru_runtime_test

#endif  // XARU_RUNTIME_TEST_CATCH_STOP_HPP_
