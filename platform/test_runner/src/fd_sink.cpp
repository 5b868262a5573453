#include "fd_sink.hpp"

#include <cerrno>
#include <cstddef>
#include <system_error>

#include <unistd.h>

namespace xaru_test::detail {

xaru_debug::WriteResult FdSink::write(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd_, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      return std::unexpected(
          xaru_debug::WriteError{std::error_code(errno, std::system_category())});
    }
    if (written == 0) {
      // write(2) gives 0 only for a request of 0 bytes; treat it as no room, not a loop.
      return std::unexpected(
          xaru_debug::WriteError{std::make_error_code(std::errc::no_space_on_device)});
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

}  // namespace xaru_test::detail
