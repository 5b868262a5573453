// A refused allocation ends the process at once with a report naming the bytes requested.
// No operation turns it into an error value or an exception.
//
//   void* memory = std::calloc(bytes, 1);
//   if (memory == nullptr) xaru_runtime::report_allocation_failure(bytes);
#ifndef XARU_RUNTIME_ALLOCATION_FAILURE_HPP_
#define XARU_RUNTIME_ALLOCATION_FAILURE_HPP_

#include <cstddef>

namespace xaru_runtime {

/// Writes "memory allocation of N bytes failed" to standard error and aborts the process.
[[noreturn]] void report_allocation_failure(std::size_t bytes) noexcept;

}  // namespace xaru_runtime

#endif  // XARU_RUNTIME_ALLOCATION_FAILURE_HPP_
