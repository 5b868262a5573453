// A text sink over a file descriptor, for the report on standard output: each write goes
// out at once with write(2), and a refused write is the sink's failure, to be reported.
//
//   xaru_test::detail::FdSink out(STDOUT_FILENO);
//   if (auto written = out.write("running 1 test\n"); !written) { /* ENOSPC, EPIPE, ... */ }
#ifndef XARU_TEST_SRC_FD_SINK_HPP_
#define XARU_TEST_SRC_FD_SINK_HPP_

#include <string_view>

#include "xaru_debug/text_sink.hpp"

namespace xaru_test::detail {

/// Writes to a descriptor it does not own, retrying after interruptions and short writes.
class FdSink final : public xaru_debug::TextSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}

  /// Fails with the system's error of the first write(2) that fails (EPIPE for a pipe whose
  /// reader is gone, since the process ignores SIGPIPE; ENOSPC on /dev/full).
  [[nodiscard]] xaru_debug::WriteResult write(std::string_view text) override;

 private:
  int fd_;
};

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_FD_SINK_HPP_
