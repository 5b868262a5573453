// Allocation that cannot fail quietly: a refused allocation ends the process at once with a
// report naming the bytes requested. No operation turns it into an error value.
//
//   std::byte* bytes = xaru_runtime::allocate_zeroed(4096);  // never null
//   xaru_runtime::free_allocation(bytes);
#ifndef XARU_RUNTIME_ALLOCATION_HPP_
#define XARU_RUNTIME_ALLOCATION_HPP_

#include <cstddef>

namespace xaru_runtime {

/// Writes "memory allocation of N bytes failed" to standard error and aborts the process.
[[noreturn]] void report_allocation_failure(std::size_t bytes) noexcept;

/// `bytes` zero bytes from one zeroing allocation (calloc); ends the process when refused.
[[nodiscard]] std::byte* allocate_zeroed(std::size_t bytes);

/// Frees what allocate_zeroed returned; null is ignored.
void free_allocation(std::byte* bytes) noexcept;

}  // namespace xaru_runtime

#endif  // XARU_RUNTIME_ALLOCATION_HPP_
