// The size of the last-level data cache that one core can use, for choosing how frames are
// stored.
#ifndef XARU_DRIVER_SRC_LAST_LEVEL_CACHE_HPP_
#define XARU_DRIVER_SRC_LAST_LEVEL_CACHE_HPP_

#include <cstddef>

namespace xaru_driver::detail {

/// The size in bytes of one instance of the largest data cache, as the CPU describes it,
/// else as the C library does; 0 when neither says. Found once per process.
[[nodiscard]] std::size_t last_level_cache_size();

}  // namespace xaru_driver::detail

#endif  // XARU_DRIVER_SRC_LAST_LEVEL_CACHE_HPP_
