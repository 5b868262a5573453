#include "stack_guard.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdlib>

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include "fd_write.hpp"
#include "xaru_runtime/thread_identity.hpp"

namespace xaru_runtime::detail {
namespace {

// The faulting thread's guard page, [start, end); empty while it has no guard.
thread_local std::uintptr_t guard_start = 0;
thread_local std::uintptr_t guard_end = 0;

std::size_t page_size() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

// The gap the kernel keeps below the main thread's stack (its stack_guard_gap, 256 pages
// unless the kernel was booted with another): it grows the stack no closer to a mapping
// below, and maps nothing there. A frame that jumps past the stack's end faults in it.
std::size_t main_stack_gap() { return 256 * page_size(); }

// What a named thread's guard covers at least, so that a frame of up to this size cannot
// jump past it even where the code was built without stack-clash protection; at most a
// quarter of the thread's stack.
constexpr std::size_t THREAD_GUARD_SIZE = std::size_t{1} << 20;

void write_overflow_report() noexcept {
  std::array<char, 24> id{};
  const auto [id_end, ec] = std::to_chars(id.data(), id.data() + id.size(), current_thread_id());
  (void)ec;  // the array holds every pid_t
  write_all_to_fd(STDERR_FILENO, "\nthread '");
  write_all_to_fd(STDERR_FILENO, current_thread_name());
  write_all_to_fd(STDERR_FILENO, "' (");
  write_all_to_fd(STDERR_FILENO,
                  std::string_view(id.data(), static_cast<std::size_t>(id_end - id.data())));
  write_all_to_fd(STDERR_FILENO,
                  ") has overflowed its stack\nfatal runtime error: stack overflow, aborting\n");
}

void handle_fault(int signal_number, siginfo_t* info, void* /*context*/) {
  // Only a fault carries a faulting address; a signal sent by kill or raise (si_code <= 0)
  // is never an overflow.
  const bool is_fault = info->si_code > 0;
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  if (is_fault && guard_start <= address && address < guard_end) {
    write_overflow_report();
    std::abort();
  }
  // Not an overflow: with the default action back, returning re-runs a faulting
  // instruction, which then ends the process the ordinary way. A sent signal would not
  // come again, so it is raised anew; it stays blocked until this handler returns.
  struct sigaction action{};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  if (!is_fault) raise(signal_number);
}

// Installs the handler where the default action is still in place; true when it did so
// for either signal, so that guards are worth setting.
bool install_fault_handlers() {
  static const bool installed = [] {
    bool any = false;
    for (const int signal_number : {SIGSEGV, SIGBUS}) {
      struct sigaction current{};
      if (sigaction(signal_number, nullptr, &current) != 0) continue;
      if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
      struct sigaction action{};
      action.sa_sigaction = handle_fault;
      action.sa_flags = SA_SIGINFO | SA_ONSTACK;
      sigemptyset(&action.sa_mask);
      if (sigaction(signal_number, &action, nullptr) == 0) any = true;
    }
    return any;
  }();
  return installed;
}

// Where an overflow of the current thread's stack faults. On a thread other than the main
// one, the low end of its stack is made inaccessible as well, widening the guard page that
// glibc puts below it to THREAD_GUARD_SIZE; `widened` and `widened_size` say what to give
// back (nothing when the stack is not known or too small).
void record_guard(void*& widened, std::size_t& widened_size) {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
  void* stack_address = nullptr;
  std::size_t stack_size = 0;
  std::size_t guard_size = 0;
  const bool known = pthread_attr_getstack(&attributes, &stack_address, &stack_size) == 0 &&
                     pthread_attr_getguardsize(&attributes, &guard_size) == 0;
  pthread_attr_destroy(&attributes);
  if (!known) return;

  const auto stack_low = reinterpret_cast<std::uintptr_t>(stack_address);
  if (current_thread_id() == getpid()) {
    // The kernel grows the main stack down to its limit, which is where glibc puts its
    // low end; the first access beyond it faults in the gap below.
    const std::size_t gap = std::min<std::uintptr_t>(main_stack_gap(), stack_low);
    guard_start = stack_low - gap;
    guard_end = stack_low;
    return;
  }
  // glibc has put a thread's guard both inside the reported stack (before 2.27) and below
  // it; either way it lies within a guard's size of the low end.
  guard_start = stack_low - guard_size;
  guard_end = stack_low + guard_size;
  const std::size_t page = page_size();
  const std::size_t extra = std::min(THREAD_GUARD_SIZE, stack_size / 4) / page * page;
  if (extra <= guard_size) return;
  // The thread runs at the top of its stack, so its lowest pages are not in use yet.
  if (mprotect(stack_address, extra, PROT_NONE) != 0) return;
  widened = stack_address;
  widened_size = extra;
  guard_start = stack_low - guard_size;
  guard_end = stack_low + extra;
}

}  // namespace

ThreadStackGuard::ThreadStackGuard() {
  if (!install_fault_handlers()) return;

  stack_t current{};
  if (sigaltstack(nullptr, &current) != 0) return;
  if ((current.ss_flags & SS_DISABLE) != 0) {
    // The handler must not run on the stack that just overflowed. The page below the
    // alternate stack stays inaccessible, so that it cannot overflow silently either.
    const std::size_t page = page_size();
    const auto minimum = static_cast<std::size_t>(std::max(sysconf(_SC_SIGSTKSZ), 0L));
    const std::size_t usable = std::max(minimum, std::size_t{64} * 1024);
    const std::size_t size = page + (usable + page - 1) / page * page;
    void* mapping = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) return;
    if (mprotect(mapping, page, PROT_NONE) != 0) {
      munmap(mapping, size);
      return;
    }
    stack_t alternate{};
    alternate.ss_sp = static_cast<char*>(mapping) + page;
    alternate.ss_size = size - page;
    if (sigaltstack(&alternate, nullptr) != 0) {
      munmap(mapping, size);
      return;
    }
    alternate_stack_ = mapping;
    alternate_stack_size_ = size;
  }
  record_guard(widened_guard_, widened_guard_size_);
}

ThreadStackGuard::~ThreadStackGuard() {
  guard_start = 0;
  guard_end = 0;
  // glibc keeps the stacks of ended threads for new ones, which must find them whole.
  if (widened_guard_ != nullptr) {
    mprotect(widened_guard_, widened_guard_size_, PROT_READ | PROT_WRITE);
  }
  if (alternate_stack_ != nullptr) {
    stack_t disable{};
    disable.ss_flags = SS_DISABLE;
    sigaltstack(&disable, nullptr);
    munmap(alternate_stack_, alternate_stack_size_);
  }
}

}  // namespace xaru_runtime::detail
