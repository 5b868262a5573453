// The stack guard of a thread: an overflow into the guard below the thread's stack is
// reported with the thread's name and ends the process, instead of a bare SIGSEGV:
//
//   (an empty line)
//   thread 'main' (12345) has overflowed its stack
//   fatal runtime error: stack overflow, aborting
//
// The fault handlers for SIGSEGV and SIGBUS are installed on first use, process-wide, and
// only where the signal still has its default action: a handler that someone else set up
// (a sanitizer's, say) is left in charge and no guard is set. A fault anywhere but in the
// faulting thread's guard goes on to the default action.
//
// The guard of the main thread is the gap that the kernel keeps below its stack (1 MiB with
// 4 KiB pages); that of a named thread is glibc's guard page widened to 1 MiB (at most a
// quarter of the stack) by making the stack's lowest pages inaccessible while the guard
// lasts. Either way a frame of up to 1 MiB that jumps past the stack's end lands in the
// guard, even in code built without stack-clash protection.
#ifndef XARU_RUNTIME_SRC_STACK_GUARD_HPP_
#define XARU_RUNTIME_SRC_STACK_GUARD_HPP_

#include <cstddef>

namespace xaru_runtime::detail {

/// Guards the stack of the thread that makes it, until it is destroyed on that thread: gives
/// the thread an alternate signal stack (unless it has one) for the handler to run on, and
/// records where its guard lies, widening a named thread's (see above). Without memory for
/// the alternate stack the guard is not set, and an overflow ends the process with the plain
/// SIGSEGV.
class ThreadStackGuard {
 public:
  ThreadStackGuard();
  ThreadStackGuard(const ThreadStackGuard&) = delete;
  ThreadStackGuard& operator=(const ThreadStackGuard&) = delete;
  ~ThreadStackGuard();

 private:
  void* alternate_stack_ = nullptr;
  std::size_t alternate_stack_size_ = 0;
  void* widened_guard_ = nullptr;  // the stack's lowest pages, made inaccessible
  std::size_t widened_guard_size_ = 0;
};

}  // namespace xaru_runtime::detail

#endif  // XARU_RUNTIME_SRC_STACK_GUARD_HPP_
