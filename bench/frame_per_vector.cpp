/*
 * Splits an image into frames of equal size and joins them in one contiguous buffer. Each frame
 * holds three little-endian header words (index, tile, flags), a slice of the image and a trailer
 * of 0xFF bytes.
 */
#include "frame_per_vector.hpp"

#include <algorithm>

#include "xaru_driver/frame_layout.hpp"

namespace xaru_bench {
namespace {

using xaru_driver::FRAME_HEADER_SIZE;
using xaru_driver::FRAME_PAYLOAD_SIZE;
using xaru_driver::FRAME_SIZE;
using xaru_driver::FRAME_TRAILER_SIZE;

void put_word(std::vector<std::byte>& frame, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) {
    frame[offset + i] = static_cast<std::byte>(value >> (8 * i));
  }
}

}  // namespace

std::vector<std::byte> frame_per_vector(std::uint32_t physical_tile,
                                        std::span<const std::byte> image) {
  // Rounds up: with a 992-byte payload, 993 bytes make 2 frames, the second carrying 1 byte. An
  // empty image makes none and returns an empty vector.
  const std::size_t frames = (image.size() + FRAME_PAYLOAD_SIZE - 1) / FRAME_PAYLOAD_SIZE;
  std::vector<std::byte> output;
  output.reserve(frames * FRAME_SIZE);
  for (std::size_t index = 0; index < frames; ++index) {
    // Starts zeroed, so the gap between a short last payload and the trailer stays zero.
    std::vector<std::byte> frame(FRAME_SIZE);
    put_word(frame, 0, static_cast<std::uint32_t>(index));
    put_word(frame, 4, physical_tile);
    put_word(frame, 8, index + 1 == frames ? xaru_driver::FRAME_FLAG_FINAL : 0);
    const std::size_t source = index * FRAME_PAYLOAD_SIZE;
    const std::size_t size = std::min(FRAME_PAYLOAD_SIZE, image.size() - source);
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(source), size,
                frame.begin() + FRAME_HEADER_SIZE);
    std::fill(frame.end() - FRAME_TRAILER_SIZE, frame.end(), std::byte{0xFF});
    output.insert(output.end(), frame.begin(), frame.end());
  }
  return output;
}

}  // namespace xaru_bench
