#include "xaru_runtime/allocation_failure.hpp"

#include <cstdio>
#include <cstdlib>

namespace xaru_runtime {

void report_allocation_failure(std::size_t bytes) noexcept {
  std::fprintf(stderr, "memory allocation of %zu bytes failed\n", bytes);
  std::abort();
}

}  // namespace xaru_runtime
