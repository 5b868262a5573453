// The program that the runtime's tests start as a child process, in one of the modes below
// (the first argument). It starts through run_process like the self-test executable, and
// prints on standard output what the parent cannot know in advance: locations and ids.
#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <latch>
#include <new>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/types.h>
#include <unistd.h>

#include "long_message.hpp"
#include "xaru_runtime/named_thread.hpp"
#include "xaru_runtime/process_start.hpp"
#include "xaru_runtime/stop.hpp"
#include "xaru_runtime/thread_identity.hpp"

namespace {

// Writes to standard output; returns false with errno set when a write fails.
bool print(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string describe(std::source_location location) {
  return std::string(location.file_name()) + ":" + std::to_string(location.line()) + ":" +
         std::to_string(location.column());
}

std::string argument(std::size_t index) {
  const auto arguments = xaru_runtime::process_arguments();
  return index < arguments.size() ? arguments[index] : std::string();
}

// Prints "<thread id> <location>" and stops there.
[[gnu::noinline]] void stop_here(const std::string& message) {
  const auto here = std::source_location::current();
  (void)print(std::to_string(xaru_runtime::current_thread_id()) + " " + describe(here) + "\n");
  xaru_runtime::stop(message, here);
}

// Puts the null device in place of standard output: the parent sees it end, its cue that
// the reports come next.
void end_standard_output() {
  const int null_device = open("/dev/null", O_WRONLY | O_CLOEXEC);
  dup2(null_device, STDOUT_FILENO);
  close(null_device);
}

// Prints "<thread id> <location>", ends standard output and stops with a message of
// `length` bytes, more than a pipe holds.
[[gnu::noinline]] void stop_with_long_message(std::size_t length) {
  const auto here = std::source_location::current();
  (void)print(std::to_string(xaru_runtime::current_thread_id()) + " " + describe(here) + "\n");
  end_standard_output();
  xaru_runtime::stop(xaru_runtime_test::long_message(length), here);
}

// Two threads named "reporter" each print "<thread id> <location>", then stop at once with
// a message of `length` bytes once standard output has ended.
void stop_on_two_threads_at_once() {
  const std::size_t length = std::stoul(argument(2));
  std::latch printed(2);
  std::latch go(1);
  const auto body = [&] {
    const auto here = std::source_location::current();
    (void)print(std::to_string(xaru_runtime::current_thread_id()) + " " + describe(here) + "\n");
    printed.count_down();
    go.wait();
    try {
      xaru_runtime::stop(xaru_runtime_test::long_message(length), here);
    } catch (const xaru_runtime::Stop&) {  // NOLINT(bugprone-empty-catch): its report is the point
    }
  };
  auto first = xaru_runtime::spawn_named_thread("reporter", body);
  auto second = xaru_runtime::spawn_named_thread("reporter", body);
  if (!first || !second) {
    xaru_runtime::stop("no thread", std::source_location::current());
  }
  printed.wait();
  end_standard_output();
  go.count_down();
}

// Sends SIGALRM every millisecond while it lives, to a handler installed without
// SA_RESTART, so that a blocked write returns early: short, or failing with EINTR.
class InterruptingTimer {
 public:
  InterruptingTimer() {
    struct sigaction action{};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    const itimerval every_millisecond{{0, 1000}, {0, 1000}};
    setitimer(ITIMER_REAL, &every_millisecond, nullptr);
  }
  InterruptingTimer(const InterruptingTimer&) = delete;
  InterruptingTimer& operator=(const InterruptingTimer&) = delete;
  ~InterruptingTimer() {
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
  }
};

// Arguments: the message's length, then "non-blocking" to set standard error so and
// "interrupted" for the timer, in any order.
void stop_with_long_report() {
  const auto arguments = xaru_runtime::process_arguments();
  const auto options = arguments.subspan(std::min<std::size_t>(3, arguments.size()));
  const auto given = [&](std::string_view option) {
    return std::ranges::find(options, option) != options.end();
  };
  if (given("non-blocking")) {
    fcntl(STDERR_FILENO, F_SETFL, fcntl(STDERR_FILENO, F_GETFL) | O_NONBLOCK);
  }
  std::optional<InterruptingTimer> timer;
  if (given("interrupted")) timer.emplace();
  stop_with_long_message(std::stoul(argument(2)));
}

volatile std::size_t recursion_limit = static_cast<std::size_t>(-1);

// Recurses until the stack runs out; each frame touches its own bytes.
// NOLINTNEXTLINE(misc-no-recursion): recurses until the stack runs out, on purpose
[[gnu::noinline]] std::size_t recurse(std::size_t depth) {
  volatile char frame[256];  // a plain array, so that each element is volatile
  frame[0] = static_cast<char>(depth);
  frame[sizeof frame - 1] = 0;
  if (depth == recursion_limit) return 0;
  return recurse(depth + 1) + static_cast<std::size_t>(frame[0] + frame[sizeof frame - 1]);
}

void overflow_here() {
  (void)print(std::to_string(xaru_runtime::current_thread_id()) + "\n");
  (void)print(std::to_string(recurse(0)));
}

void run_on_named_thread(std::move_only_function<void()> body) {
  auto thread = xaru_runtime::spawn_named_thread(argument(2), std::move(body));
  if (!thread)
    xaru_runtime::stop("no thread: " + thread.error().message(), std::source_location::current());
}

void write_to_standard_output() {
  if (!print("frames written\n")) {
    xaru_runtime::stop(std::string("cannot write to standard output: ") + std::strerror(errno),
                       std::source_location::current());
  }
}

void describe_standard_streams() {
  std::string description;
  for (int fd = 0; fd <= 2; ++fd) {
    std::array<char, 256> target{};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = readlink(link.c_str(), target.data(), target.size() - 1);
    description += std::to_string(fd) + " -> " +
                   (length < 0 ? std::string("closed")
                               : std::string(target.data(), static_cast<std::size_t>(length))) +
                   "\n";
  }
  (void)print(description);
  (void)write(STDERR_FILENO, description.data(), description.size());
}

void fault_outside_any_guard() {
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile char*>(page) = 1;
}

// A field of a structure reached through a null pointer: a fault far below every stack.
volatile std::uintptr_t low_address = 64;

// NOLINTNEXTLINE(performance-no-int-to-ptr): the address is the fault the test wants
void fault_at_low_address() { *reinterpret_cast<volatile char*>(low_address) = 1; }

volatile std::size_t huge_size = std::size_t{1} << 62;

void allocate_huge() {
  const std::string form = argument(2);
  void* memory = nullptr;
  if (form == "new") memory = ::operator new(huge_size);
  if (form == "new[]") memory = ::operator new[](huge_size);
  if (form == "aligned-new") memory = ::operator new(huge_size, std::align_val_t{64});
  if (form == "nothrow-new") memory = ::operator new(huge_size, std::nothrow);
  if (form == "aligned-nothrow-new") {
    memory = ::operator new[](huge_size, std::align_val_t{64}, std::nothrow);
  }
  (void)print(memory == nullptr ? "null\n" : "allocated\n");
}

void run_mode() {
  const std::string mode = argument(1);
  if (mode == "print-arguments") {
    for (const std::string& each : xaru_runtime::process_arguments()) (void)print(each + "\n");
  } else if (mode == "stop") {
    stop_here("tile table is corrupt");
  } else if (mode == "stop-twice") {
    try {
      stop_here("first stop");
    } catch (const xaru_runtime::Stop&) {  // NOLINT(bugprone-empty-catch): its report is the point
    }
    stop_here("second stop");
  } else if (mode == "stop-on-thread") {
    run_on_named_thread([] {
      try {
        stop_here("stopped on a named thread");
        // NOLINTNEXTLINE(bugprone-empty-catch): its report is the point
      } catch (const xaru_runtime::Stop&) {
      }
    });
  } else if (mode == "write-stdout") {
    write_to_standard_output();
  } else if (mode == "describe-standard-streams") {
    describe_standard_streams();
  } else if (mode == "overflow-main") {
    overflow_here();
  } else if (mode == "overflow-thread") {
    run_on_named_thread(overflow_here);
  } else if (mode == "fault-outside-guard") {
    fault_outside_any_guard();
  } else if (mode == "raise-signal") {
    std::raise(argument(2) == "SIGBUS" ? SIGBUS : SIGSEGV);
    std::puts("survived the signal");
  } else if (mode == "kill-signal") {
    // Sent by kill, the signal carries SI_USER (0) rather than raise's negative code.
    kill(getpid(), argument(2) == "SIGBUS" ? SIGBUS : SIGSEGV);
    std::puts("survived the signal");
  } else if (mode == "long-report") {
    stop_with_long_report();
  } else if (mode == "long-reports-at-once") {
    stop_on_two_threads_at_once();
  } else if (mode == "allocate-huge") {
    allocate_huge();
  } else {
    xaru_runtime::stop("unknown mode: " + mode, std::source_location::current());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The tests end children with SIGABRT on purpose; they need no core files.
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  // A writer that does not start through run_process, to show what the process start
  // guards against.
  if (argc > 1 && std::string_view(argv[1]) == "write-stdout-unstarted") {
    return print("frames written\n") ? 0 : 2;
  }
  // A handler of the program's own, set before run_process, then a fault.
  if (argc > 1 && std::string_view(argv[1]) == "fault-under-own-handler") {
    std::signal(SIGSEGV, [](int) {
      constexpr std::string_view text = "own handler\n";
      (void)write(STDOUT_FILENO, text.data(), text.size());
      _exit(3);
    });
    return xaru_runtime::run_process(argc, argv, fault_outside_any_guard);
  }
  // A fault once run_process has returned, when the main thread's guard is gone.
  if (argc > 1 && std::string_view(argv[1]) == "fault-after-run-process") {
    (void)xaru_runtime::run_process(argc, argv, [] {});
    fault_at_low_address();
    return 0;
  }
  return xaru_runtime::run_process(argc, argv, run_mode);
}
