// The child process of the stack guard's large-frame tests (stack_guard_large_frame_test.cpp),
// in one of these modes (the first argument):
//   unprobed-main, unprobed-thread NAME   overflow with 64 KiB frames built without probes
//   probed-main, probed-thread NAME       overflow with 2 MiB frames built with them
//   reuse-stack NAME                      a named thread ends, then a plain thread uses the
//                                         whole of its stack, which glibc hands on to it
// It starts through run_process like the self-test executable and prints its thread id on
// standard output before it starts to recurse.
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string>
#include <thread>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include "large_frames.hpp"
#include "xaru_runtime/named_thread.hpp"
#include "xaru_runtime/process_start.hpp"
#include "xaru_runtime/stop.hpp"
#include "xaru_runtime/thread_identity.hpp"

namespace xaru_runtime_test {
namespace {

volatile std::size_t recursion_limit = static_cast<std::size_t>(-1);

}  // namespace

// NOLINTNEXTLINE(misc-no-recursion): recurses until the stack runs out, on purpose
[[gnu::noinline]] std::size_t recurse_probed(std::size_t depth) {
  volatile char frame[PROBED_FRAME_SIZE];  // a plain array, so that each element is volatile
  frame[0] = static_cast<char>(depth);
  frame[PROBED_FRAME_SIZE - 1] = 0;
  if (depth == recursion_limit) return 0;
  return recurse_probed(depth + 1) +
         static_cast<std::size_t>(frame[0] + frame[PROBED_FRAME_SIZE - 1]);
}

}  // namespace xaru_runtime_test

namespace {

std::string argument(std::size_t index) {
  const auto arguments = xaru_runtime::process_arguments();
  return index < arguments.size() ? arguments[index] : std::string();
}

void print_thread_id() {
  const std::string line = std::to_string(xaru_runtime::current_thread_id()) + "\n";
  (void)write(STDOUT_FILENO, line.data(), line.size());
}

void overflow(bool probed) {
  print_thread_id();
  const std::size_t depth =
      probed ? xaru_runtime_test::recurse_probed(0) : xaru_runtime_test::recurse_unprobed(0);
  (void)depth;
}

// The lowest address of the calling thread's stack, or 0 when it is not known.
std::uintptr_t stack_low_end() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  void* address = nullptr;
  std::size_t size = 0;
  const bool known = pthread_attr_getstack(&attributes, &address, &size) == 0;
  pthread_attr_destroy(&attributes);
  return known ? reinterpret_cast<std::uintptr_t>(address) : 0;
}

// Descends in 4 KiB frames until one lies within 64 KiB of `low_end`, touching every page.
// NOLINTNEXTLINE(misc-no-recursion): a depth of stack is what it is for
[[gnu::noinline]] std::size_t descend_to(std::uintptr_t low_end) {
  volatile char frame[4096];  // a plain array, so that each element is volatile
  frame[0] = 1;
  frame[sizeof frame - 1] = 1;
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the frame's own address
  const auto here = reinterpret_cast<std::uintptr_t>(&frame[0]);
  if (here < low_end + std::uintptr_t{64} * 1024) return 1;
  return descend_to(low_end) + static_cast<std::size_t>(frame[0] + frame[sizeof frame - 1]);
}

// A named thread widens its guard into its stack's lowest pages; once it has ended, a thread
// that gets the same stack must find those pages usable again.
void reuse_stack() {
  std::uintptr_t named_low_end = 0;
  {
    auto named = xaru_runtime::spawn_named_thread(
        argument(2), [&named_low_end] { named_low_end = stack_low_end(); });
    if (!named) {
      xaru_runtime::stop("no thread: " + named.error().message(), std::source_location::current());
    }
  }
  std::uintptr_t plain_low_end = 0;
  std::thread([&plain_low_end] {
    plain_low_end = stack_low_end();
    (void)descend_to(plain_low_end);
  }).join();
  const std::string line = std::string(plain_low_end == named_low_end ? "same" : "another") +
                           " stack, used to its low end\n";
  (void)write(STDOUT_FILENO, line.data(), line.size());
}

void run_mode() {
  const std::string mode = argument(1);
  const bool probed = mode.starts_with("probed-");
  if (mode == "unprobed-main" || mode == "probed-main") {
    overflow(probed);
  } else if (mode == "unprobed-thread" || mode == "probed-thread") {
    auto thread = xaru_runtime::spawn_named_thread(argument(2), [probed] { overflow(probed); });
    if (!thread) {
      xaru_runtime::stop("no thread: " + thread.error().message(), std::source_location::current());
    }
  } else if (mode == "reuse-stack") {
    reuse_stack();
  } else {
    xaru_runtime::stop("unknown mode: " + mode, std::source_location::current());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The tests end this child with SIGABRT on purpose; it needs no core file.
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  return xaru_runtime::run_process(argc, argv, run_mode);
}
