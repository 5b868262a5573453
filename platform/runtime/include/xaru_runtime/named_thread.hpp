// Starts a thread that carries a name in stop reports and has its stack guarded.
//
//   auto thread = xaru_runtime::spawn_named_thread("tests::framing_marks_final_packet",
//                                                  [] { run_the_test(); });
//   if (!thread) run_the_test();  // the platform refused a thread: run it here instead
//   // *thread joins when it goes out of scope
#ifndef XARU_RUNTIME_NAMED_THREAD_HPP_
#define XARU_RUNTIME_NAMED_THREAD_HPP_

#include <expected>
#include <functional>
#include <string>
#include <system_error>
#include <thread>

namespace xaru_runtime {

/// Runs `body` (not empty) on a new thread named `name` (see set_current_thread_name) whose stack
/// overflow is reported like the main thread's (see run_process). When the platform
/// refuses a new thread, returns its error (std::errc::resource_unavailable_try_again
/// when resources run short) and `body` is destroyed without running. `body` must not let
/// an exception escape, a Stop included: that ends the process through std::terminate.
[[nodiscard]] std::expected<std::jthread, std::error_code> spawn_named_thread(
    std::string name, std::move_only_function<void()> body);

}  // namespace xaru_runtime

#endif  // XARU_RUNTIME_NAMED_THREAD_HPP_
