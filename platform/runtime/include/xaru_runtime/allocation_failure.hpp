// A refused allocation ends the process at once with a report naming the bytes requested.
// No operation turns it into an error value or an exception.
//
//   #include <cstdlib>  // std::calloc
//
//   void* memory = std::calloc(bytes, 1);
//   if (memory == nullptr) xaru_runtime::report_allocation_failure(bytes);
//
// Link xaru::allocation_failure_new into a program to have every failed operator new of
// the process reported the same way.
#ifndef XARU_RUNTIME_ALLOCATION_FAILURE_HPP_
#define XARU_RUNTIME_ALLOCATION_FAILURE_HPP_

#include <cstddef>

namespace xaru_runtime {

/// Writes "memory allocation of N bytes failed" and a line end straight to standard error,
/// allocating nothing, and aborts the process.
[[noreturn]] void report_allocation_failure(std::size_t bytes) noexcept;

}  // namespace xaru_runtime

#endif  // XARU_RUNTIME_ALLOCATION_FAILURE_HPP_
