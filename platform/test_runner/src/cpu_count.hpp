// How many CPUs the process may use: the default number of tests that run at once.
#ifndef XARU_TEST_SRC_CPU_COUNT_HPP_
#define XARU_TEST_SRC_CPU_COUNT_HPP_

#include <cstddef>

namespace xaru_test::detail {

/// The CPUs in the process's affinity mask; at least 1, even when the mask cannot be read.
[[nodiscard]] std::size_t usable_cpu_count();

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_CPU_COUNT_HPP_
