// A user's program of the xaru libraries: frames one image, renders errors of each library,
// and runs itself as a child to see the two ways a process ends that a library user meets:
// a refused operator new (the allocation-failure report, then abort) and a tripped guard
// inside the driver library (the stop report, with the library's source location relative to
// its tree, then exit status 101 from run_process). Exits 1 on any wrong result.
//
// Built both against the installed package (find_package) and through add_subdirectory;
// CI runs it both ways.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "xaru_debug/to_debug_string.hpp"
#include "xaru_driver/detail/frame_header.hpp"
#include "xaru_driver/frame.hpp"
#include "xaru_errors/io_error.hpp"
#include "xaru_package/package_error.hpp"
#include "xaru_runtime/process_start.hpp"

extern char** environ;

namespace {

bool failed = false;

// Reports a failed expectation; returns whether it held.
bool expect(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "consumer check failed: %s\n", what);
    failed = true;
  }
  return condition;
}

void show_error_output(const std::string& text) {
  std::fprintf(stderr, "its standard error:\n%s\n", text.c_str());
}

// How a child run of this program ended, and what it wrote to standard error.
struct ChildRun {
  int wait_status = 0;
  std::string error_output;
};

ChildRun run_self(const char* mode) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    std::perror("pipe2");
    std::exit(1);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
  char self[] = "/proc/self/exe";
  std::string mode_text = mode;
  char* arguments[] = {self, mode_text.data(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self, &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  if (spawned != 0) {
    std::fprintf(stderr, "posix_spawn: error %d\n", spawned);
    std::exit(1);
  }
  ChildRun run;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(ends[0], buffer, sizeof buffer);
    if (got > 0) {
      run.error_output.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(ends[0]);
  while (waitpid(child, &run.wait_status, 0) < 0 && errno == EINTR) {
  }
  return run;
}

// The child modes.

[[noreturn]] void refuse_new() {
  // More than any machine gives; volatile, so that the compiler cannot judge the request.
  volatile std::size_t bytes = std::size_t{1} << 62;
  std::byte* memory = new std::byte[bytes];
  std::printf("operator new returned %p\n", static_cast<void*>(memory));
  std::exit(0);
}

void frame_an_image_too_large_to_count() {
  // Only the length is ever read: the guard on the output size trips before any byte is.
  static const std::byte first{};
  const std::span<const std::byte> image(&first, std::numeric_limits<std::size_t>::max());
  (void)xaru_driver::frame_tile(17, image);
}

void write_a_header_too_short() {
  std::byte header[8]{};
  xaru_driver::detail::write_frame_header(header, 0, 1, 17);
}

void check_in_process() {
  const std::vector<std::byte> image(993, std::byte{0x5A});
  const auto framed = xaru_driver::frame_tile(17, image);
  expect(framed && framed->size() == 2 * xaru_driver::FRAME_SIZE, "frame_tile framed 993 bytes");
  const auto refused = xaru_driver::frame_tile(17, {});
  expect(!refused && xaru_debug::to_debug_string(refused.error()) ==
                         R"(Invalid("cannot frame empty tile image"))",
         "frame_tile refused an empty image");
  expect(xaru_debug::to_debug_string(xaru_errors::IoError::from_kind(
             xaru_errors::IoErrorKind::TimedOut)) == "Kind(TimedOut)",
         "an I/O error's debug text");
  const xaru_package::PackageError package_error(xaru_package::PackageError::Invalid{"abc"});
  expect(xaru_debug::to_debug_string(package_error) == R"(Invalid("abc"))",
         "a package error's debug text");
}

void check_refused_new() {
  const ChildRun run = run_self("refuse-new");
  const bool aborted = expect(WIFSIGNALED(run.wait_status) && WTERMSIG(run.wait_status) == SIGABRT,
                              "a refused operator new aborts the process");
  const bool reported =
      expect(run.error_output == "memory allocation of 4611686018427387904 bytes failed\n",
             "a refused operator new is reported with its byte count");
  if (!aborted || !reported) show_error_output(run.error_output);
}

// A stop from `mode` ends the child with status 101 and a report at `location`, a path
// relative to the library's source tree.
void check_stop_report(const char* mode, std::string_view location) {
  const ChildRun run = run_self(mode);
  const bool exited = expect(
      WIFEXITED(run.wait_status) && WEXITSTATUS(run.wait_status) == xaru_runtime::STOP_EXIT_STATUS,
      "a stop under run_process ends the process with status 101");
  const std::string expected = std::string(" stopped at ") + std::string(location) + ":";
  const bool relative =
      expect(run.error_output.find(expected) != std::string::npos,
             "the stop report names the library's source file relative to its tree");
  if (!exited || !relative) show_error_output(run.error_output);
}

void (*entry_body)() = nullptr;
void entry() { entry_body(); }

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "refuse-new") refuse_new();
  if (mode == "trip-guard" || mode == "trip-header-guard") {
    entry_body =
        mode == "trip-guard" ? frame_an_image_too_large_to_count : write_a_header_too_short;
    return xaru_runtime::run_process(argc, argv, &entry);
  }
  if (!mode.empty()) {
    std::fprintf(stderr, "usage: %s [refuse-new | trip-guard | trip-header-guard]\n", argv[0]);
    return 2;
  }

  check_in_process();
  check_refused_new();
  check_stop_report("trip-guard", "crates/xaru-driver/src/frame_tile.cpp");
#ifdef XARU_CONSUMER_THROUGH_SUBDIRECTORY
  // The header's inline code is compiled in this program; through add_subdirectory its path
  // is made relative all the same (an installed header keeps its installed path).
  check_stop_report("trip-header-guard",
                    "crates/xaru-driver/include/xaru_driver/detail/frame_header.hpp");
#endif
  if (failed) return 1;
  std::printf("consumer check: ok\n");
  return 0;
}
