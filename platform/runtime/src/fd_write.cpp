#include "fd_write.hpp"

#include <cerrno>
#include <cstddef>

#include <unistd.h>

namespace xaru_runtime::detail {

void write_all_to_fd(int fd, std::string_view text) noexcept {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace xaru_runtime::detail
