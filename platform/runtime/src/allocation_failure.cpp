/*
 * Ends the process after a refused allocation, first writing one line with the requested byte
 * count straight to standard error.
 */
#include "xaru_runtime/allocation_failure.hpp"

#include <array>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include <unistd.h>

#include "fd_write.hpp"

namespace xaru_runtime {

void report_allocation_failure(std::size_t bytes) noexcept {
  // Built on the stack in one piece: the heap is what just failed.
  constexpr std::string_view HEAD = "memory allocation of ";
  constexpr std::string_view TAIL = " bytes failed\n";
  // 20 digits hold the largest 64-bit size, 18446744073709551615, so to_chars has room for it and
  // its error code needs no check.
  std::array<char, HEAD.size() + 20 + TAIL.size()> report{};
  char* const start = report.data();
  char* end = start + HEAD.copy(start, HEAD.size());
  end = std::to_chars(end, start + report.size(), bytes).ptr;
  end += TAIL.copy(end, TAIL.size());
  detail::write_all_to_fd(STDERR_FILENO,
                          std::string_view(start, static_cast<std::size_t>(end - start)));
  std::abort();
}

}  // namespace xaru_runtime
