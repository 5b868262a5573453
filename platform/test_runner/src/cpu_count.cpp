/*
 * Counts the CPUs the calling thread may be scheduled on, with fallbacks for when the mask cannot
 * be read.
 */
#include "cpu_count.hpp"

#include <thread>

#include <sched.h>

namespace xaru_test::detail {

std::size_t usable_cpu_count() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) {
    const int count = CPU_COUNT(&cpus);
    if (count > 0) return static_cast<std::size_t>(count);
  }
  // hardware_concurrency() may return 0 when the count is unknown.
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? hardware : 1;
}

}  // namespace xaru_test::detail
