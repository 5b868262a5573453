// The plain way to frame a tile image, for the benchmark to measure frame_tile against:
// each frame is built in a vector of its own and appended to the output vector, whose
// whole length is reserved first.
//
//   std::vector<std::byte> framed = xaru_bench::frame_per_vector(17, image);
#ifndef XARU_BENCH_FRAME_PER_VECTOR_HPP_
#define XARU_BENCH_FRAME_PER_VECTOR_HPP_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace xaru_bench {

/// The same bytes as xaru_driver::frame_tile for a non-empty image.
[[nodiscard]] std::vector<std::byte> frame_per_vector(std::uint32_t physical_tile,
                                                      std::span<const std::byte> image);

}  // namespace xaru_bench

#endif  // XARU_BENCH_FRAME_PER_VECTOR_HPP_
