// What the command line asks of a run (see command_line.hpp for the options themselves).
#ifndef XARU_TEST_SRC_RUN_OPTIONS_HPP_
#define XARU_TEST_SRC_RUN_OPTIONS_HPP_

#include <cstddef>
#include <optional>

#include "report_format.hpp"
#include "selection.hpp"
#include "test_execution.hpp"
#include "time_limits.hpp"

namespace xaru_test::detail {

/// The options of one run or listing, as parse_command_line settles them.
struct RunOptions {
  SelectionOptions selection;
  /// List the chosen tests instead of running them.
  bool list = false;
  ReportFormat format = ReportFormat::Pretty;
  /// At most this many tests at once (at least 1); none: as many as the CPUs the process
  /// may use.
  std::optional<std::size_t> test_threads;
  Capture capture = Capture::On;
  TimeSettings time;

  friend bool operator==(const RunOptions&, const RunOptions&) = default;
};

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_RUN_OPTIONS_HPP_
