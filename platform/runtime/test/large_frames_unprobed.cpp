// Built with -fno-stack-clash-protection: each frame moves the stack pointer down by
// UNPROBED_FRAME_SIZE at once and then writes the frame's lowest byte, so that an overflow
// first touches memory up to a frame below the stack's end, past a one-page guard.
#include "large_frames.hpp"

namespace xaru_runtime_test {
namespace {

volatile std::size_t recursion_limit = static_cast<std::size_t>(-1);

}  // namespace

// NOLINTNEXTLINE(misc-no-recursion): recurses until the stack runs out, on purpose
[[gnu::noinline]] std::size_t recurse_unprobed(std::size_t depth) {
  volatile char frame[UNPROBED_FRAME_SIZE];  // a plain array, so that each element is volatile
  frame[0] = static_cast<char>(depth);
  frame[UNPROBED_FRAME_SIZE - 1] = 0;
  if (depth == recursion_limit) return 0;
  return recurse_unprobed(depth + 1) +
         static_cast<std::size_t>(frame[0] + frame[UNPROBED_FRAME_SIZE - 1]);
}

}  // namespace xaru_runtime_test
