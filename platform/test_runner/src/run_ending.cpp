/*
 * Every way out ends in std::exit, which runs atexit handlers and static destructors but does not
 * unwind the stack, so the callers' locals are never destroyed.
 */
#include "run_ending.hpp"

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "fd_sink.hpp"
#include "xaru_test/run_tests.hpp"

namespace xaru_test::detail {

void end_failed_run() { std::exit(FAILURE_EXIT_STATUS); }

void end_run_with_message(std::string_view text) {
  FdSink standard_error(STDERR_FILENO);
  (void)standard_error.write(text);
  end_failed_run();
}

void end_run_with_error(std::string_view message) {
  end_run_with_message("error: " + std::string(message) + "\n");
}

}  // namespace xaru_test::detail
