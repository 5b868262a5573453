// The process entry of the driver library's self-test executable: the runtime prepares the
// process (standard streams, SIGPIPE, the main thread's stack guard, the arguments), then
// xaru_driver::main hands the self-tests to the test runner, whose command line it takes.
#include "lib.hpp"
#include "xaru_runtime/process_start.hpp"

int main(int argc, char** argv) {
  return xaru_runtime::run_process(argc, argv, &xaru_driver::main);
}
