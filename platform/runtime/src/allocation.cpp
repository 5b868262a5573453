#include "xaru_runtime/allocation.hpp"

#include <cstdio>
#include <cstdlib>

namespace xaru_runtime {

void report_allocation_failure(std::size_t bytes) noexcept {
  std::fprintf(stderr, "memory allocation of %zu bytes failed\n", bytes);
  std::abort();
}

std::byte* allocate_zeroed(std::size_t bytes) {
  // calloc hands out fresh zero pages for large sizes, so nothing is cleared twice.
  void* memory = std::calloc(bytes == 0 ? 1 : bytes, 1);
  if (memory == nullptr) report_allocation_failure(bytes);
  return static_cast<std::byte*>(memory);
}

void free_allocation(std::byte* bytes) noexcept { std::free(bytes); }

}  // namespace xaru_runtime
