// Running the chosen tests: each on a thread of its own named after it, at most a given
// number at once, their outcomes collected on the calling thread and reported as each
// test ends. A test whose thread the platform refuses runs on the calling thread instead.
//
//   auto summary = xaru_test::detail::run_chosen_tests(selection, {.thread_limit = 4}, writer);
//   if (!summary) { /* the report could not be written */ }
#ifndef XARU_TEST_SRC_TEST_SCHEDULER_HPP_
#define XARU_TEST_SRC_TEST_SCHEDULER_HPP_

#include <cstddef>
#include <expected>
#include <functional>
#include <string>
#include <system_error>
#include <thread>

#include "report_writer.hpp"
#include "selection.hpp"
#include "test_execution.hpp"
#include "time_limits.hpp"
#include "xaru_debug/write_result.hpp"

namespace xaru_test::detail {

/// How the chosen tests are run.
struct SchedulerSettings {
  /// At most this many tests run at once; at least 1.
  std::size_t thread_limit = 1;
  Capture capture = Capture::On;
  TimeSettings time;
};

/// Starts a thread named `name` that runs `body`, or gives the platform's refusal; the
/// shape of xaru_runtime::spawn_named_thread, which tests replace to refuse threads.
using ThreadSpawner = std::function<std::expected<std::jthread, std::error_code>(
    std::string name, std::move_only_function<void()> body)>;

/// xaru_runtime::spawn_named_thread.
[[nodiscard]] ThreadSpawner named_thread_spawner();

/// Runs `selection`'s tests in its order and sends every event to `writer`. Returns the
/// run's summary, or the first failed write: then no further test is started and no
/// further event sent, and the tests already running are waited for before it returns.
[[nodiscard]] std::expected<RunSummary, xaru_debug::WriteError> run_chosen_tests(
    const Selection& selection, const SchedulerSettings& settings, ReportWriter& writer,
    const ThreadSpawner& spawn = named_thread_spawner());

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_TEST_SCHEDULER_HPP_
