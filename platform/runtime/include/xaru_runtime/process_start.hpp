// The start of the process: what the process entry runs first, before anything else.
//
//   int main(int argc, char** argv) {
//     return xaru_runtime::run_process(argc, argv, &xaru_driver::main);
//   }
//
// It makes the process safe to run in: standard input, output and error are open (a
// closed one is opened on /dev/null, so that no file opened later takes its place),
// SIGPIPE is ignored (a write to a closed pipe fails with EPIPE, which the writer can
// report, instead of killing the process unreported), and the main thread's stack is
// guarded (an overflow is reported with the thread's name and aborts; see named_thread.hpp
// for other threads). Then it runs the entry and turns its end into the exit status.
#ifndef XARU_RUNTIME_PROCESS_START_HPP_
#define XARU_RUNTIME_PROCESS_START_HPP_

#include <span>
#include <string>

namespace xaru_runtime {

/// The exit status of a process whose entry ended with a stop.
inline constexpr int STOP_EXIT_STATUS = 101;

/// Prepares the process as described above, captures the arguments, then calls `entry`
/// (not null) on the main thread. Returns 0 when the entry returns, and STOP_EXIT_STATUS
/// when a Stop escapes it (already reported). Any other exception escaping the entry ends
/// the process through std::terminate. Aborts at once, without running the entry, when a
/// closed standard stream cannot be opened on /dev/null. Call it once, from main.
[[nodiscard]] int run_process(int argc, char** argv, void (*entry)());

/// The process's arguments as run_process captured them, the program name first; empty
/// before run_process has run.
[[nodiscard]] std::span<const std::string> process_arguments();

}  // namespace xaru_runtime

#endif  // XARU_RUNTIME_PROCESS_START_HPP_
