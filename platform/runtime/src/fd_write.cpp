#include "fd_write.hpp"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <ctime>

#include <poll.h>
#include <unistd.h>

#include "xaru_runtime/report_destination.hpp"

namespace xaru_runtime::detail {
namespace {

std::int64_t monotonic_milliseconds() noexcept {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

// Waits until `fd` takes bytes again, for at most STANDARD_ERROR_WAIT_MILLISECONDS, signals
// or not; false when the time ran out or the descriptor cannot be polled.
bool wait_until_writable(int fd) noexcept {
  const std::int64_t deadline = monotonic_milliseconds() + STANDARD_ERROR_WAIT_MILLISECONDS;
  for (std::int64_t left = STANDARD_ERROR_WAIT_MILLISECONDS; left > 0;
       left = deadline - monotonic_milliseconds()) {
    pollfd polled{fd, POLLOUT, 0};
    const int ready = poll(&polled, 1, static_cast<int>(left));
    // Ready, or an error condition that the next write reports.
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
  return false;
}

}  // namespace

void write_all_to_fd(int fd, std::string_view text) noexcept {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    // A descriptor set non-blocking by whoever shares it: the reader may just be slow.
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (wait_until_writable(fd)) continue;
      return;
    }
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace xaru_runtime::detail
