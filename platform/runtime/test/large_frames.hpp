// Recursion through stack frames larger than a page, for the stack guard's tests: one
// compiled without stack-clash protection (its frames can jump past a narrow guard), one
// with it (each page of its frames is touched in order, from the top).
#ifndef XARU_RUNTIME_TEST_LARGE_FRAMES_HPP_
#define XARU_RUNTIME_TEST_LARGE_FRAMES_HPP_

#include <cstddef>

namespace xaru_runtime_test {

/// Bytes of the frame of recurse_unprobed.
inline constexpr std::size_t UNPROBED_FRAME_SIZE = std::size_t{64} * 1024;
/// Bytes of the frame of recurse_probed: more than any guard the runtime sets.
inline constexpr std::size_t PROBED_FRAME_SIZE = std::size_t{2} * 1024 * 1024;

/// Recurses until the stack runs out, with frames of UNPROBED_FRAME_SIZE whose lowest byte
/// is written first; built without stack-clash protection (large_frames_unprobed.cpp).
std::size_t recurse_unprobed(std::size_t depth);

/// The same with frames of PROBED_FRAME_SIZE, built with the project's stack-clash
/// protection (large_frame_child.cpp).
std::size_t recurse_probed(std::size_t depth);

}  // namespace xaru_runtime_test

#endif  // XARU_RUNTIME_TEST_LARGE_FRAMES_HPP_
