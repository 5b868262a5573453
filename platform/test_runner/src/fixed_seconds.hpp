// A duration written as seconds with a fixed number of decimals, the same in every locale:
// reports are read by programs as well as people, and a decimal comma breaks the programs.
#ifndef XARU_TEST_SRC_FIXED_SECONDS_HPP_
#define XARU_TEST_SRC_FIXED_SECONDS_HPP_

#include <string>

#include "report_writer.hpp"

namespace xaru_test::detail {

/// `duration` in seconds with `decimals` (0 to 9) decimals and a dot: "0.004" for 3.
[[nodiscard]] std::string fixed_seconds(Seconds duration, int decimals);

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_FIXED_SECONDS_HPP_
