// Who the current thread is, as stop reports name it: its full name and its OS thread id.
//
//   xaru_runtime::set_current_thread_name("tests::framing_marks_final_packet");
//   xaru_runtime::current_thread_name();  // "tests::framing_marks_final_packet"
//   xaru_runtime::current_thread_id();    // e.g. 12345, as gettid() gives it
#ifndef XARU_RUNTIME_THREAD_IDENTITY_HPP_
#define XARU_RUNTIME_THREAD_IDENTITY_HPP_

#include <string>
#include <string_view>

#include <sys/types.h>

namespace xaru_runtime {

/// What an unnamed thread other than the main thread is called in reports.
inline constexpr std::string_view UNNAMED_THREAD_NAME = "<unnamed>";

/// Names the current thread. The full name is kept for reports; the operating system,
/// which keeps only 15 bytes, gets the longest prefix of at most 15 bytes that does not
/// split a UTF-8 sequence (what `ps` and debuggers show).
void set_current_thread_name(std::string name);

/// The name given with set_current_thread_name; otherwise "main" on the process's main
/// thread and UNNAMED_THREAD_NAME on any other. Valid until the name is set again or the
/// thread ends. Async-signal-safe.
[[nodiscard]] std::string_view current_thread_name() noexcept;

/// The operating system's id of the current thread (gettid); the process id on the main thread.
[[nodiscard]] pid_t current_thread_id() noexcept;

}  // namespace xaru_runtime

#endif  // XARU_RUNTIME_THREAD_IDENTITY_HPP_
