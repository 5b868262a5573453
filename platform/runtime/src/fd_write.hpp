// Raw writes to a file descriptor, for reports that must not allocate or buffer.
#ifndef XARU_RUNTIME_SRC_FD_WRITE_HPP_
#define XARU_RUNTIME_SRC_FD_WRITE_HPP_

#include <string_view>

namespace xaru_runtime::detail {

/// Writes all of `text` to `fd`, retrying after interruptions and short writes. On a
/// non-blocking descriptor that is full, it waits for room, up to
/// STANDARD_ERROR_WAIT_MILLISECONDS (report_destination.hpp) at a time without a byte taken.
/// Gives up silently when that wait runs out and at the first other failure, since there is
/// nowhere left to report it. Async-signal-safe: it calls nothing but write(2), poll(2) and
/// clock_gettime(2).
void write_all_to_fd(int fd, std::string_view text) noexcept;

}  // namespace xaru_runtime::detail

#endif  // XARU_RUNTIME_SRC_FD_WRITE_HPP_
