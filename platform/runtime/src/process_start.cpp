/*
 * Brings the process into a known state, runs the entry and maps its end to an exit status. The
 * standard streams come first, so that later reports have a descriptor to go to; the arguments are
 * copied into a vector that process_arguments then views.
 */
#include "xaru_runtime/process_start.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "fd_write.hpp"
#include "stack_guard.hpp"
#include "xaru_runtime/stop.hpp"

namespace xaru_runtime {
namespace {

std::vector<std::string>& captured_arguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

void open_standard_streams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is this one, since those below it are open by now.
    const int opened = open("/dev/null", O_RDWR);
    // A failed open returns -1, which differs from fd too, so one test covers both cases.
    if (opened != fd) {
      detail::write_all_to_fd(STDERR_FILENO,
                              "fatal runtime error: cannot open /dev/null in place of a closed "
                              "standard stream, aborting\n");
      std::abort();
    }
  }
}

}  // namespace

int run_process(int argc, char** argv, void (*entry)()) {
  open_standard_streams();
  std::signal(SIGPIPE, SIG_IGN);
  const detail::ThreadStackGuard main_thread_guard;
  captured_arguments().assign(argv, argv + argc);

  try {
    entry();
  } catch (const Stop&) {
    return STOP_EXIT_STATUS;
  }
  return 0;
}

std::span<const std::string> process_arguments() { return captured_arguments(); }

}  // namespace xaru_runtime
