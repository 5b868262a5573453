#include "xaru_driver/detail/frame_header.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

#include "xaru_driver/frame_layout.hpp"

namespace {

using xaru_driver::FRAME_FLAG_FINAL;
using xaru_driver::FRAME_SIZE;
using xaru_driver::detail::write_frame_header;

constexpr std::size_t WRAP = std::size_t{1} << 32;

std::uint32_t word_at(const std::array<std::byte, FRAME_SIZE>& frame, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<std::uint32_t>(frame[offset + i]) << (8 * i);
  }
  return value;
}

// Frame numbers past 2^32 need an image of over 4 TiB, so the header step is driven alone:
// the index word keeps the low 32 bits, while the final flag goes by the full numbers.
TEST(WriteFrameHeader, IndexWrapsAndOnlyTheTrueLastFrameIsFinal) {
  struct Case {
    const char* name;
    std::size_t frame;
    std::size_t frames;
    std::uint32_t index_word;
    std::uint32_t flag_word;
  };
  const Case cases[] = {
      {"only frame", 0, 1, 0, FRAME_FLAG_FINAL},
      {"first of two", 0, 2, 0, 0},
      {"last before the wrap", WRAP - 1, WRAP, 0xFFFF'FFFF, FRAME_FLAG_FINAL},
      {"highest index, not last", WRAP - 1, WRAP + 1, 0xFFFF'FFFF, 0},
      {"index 0 again, last", WRAP, WRAP + 1, 0, FRAME_FLAG_FINAL},
      {"index 0 again, not last", WRAP, 2 * WRAP + 1, 0, 0},
      {"frame 0 of an image with 2^32 + 1 frames", 0, WRAP + 1, 0, 0},
      {"frame 2^32 + 7, last", WRAP + 7, WRAP + 8, 7, FRAME_FLAG_FINAL},
      {"frame 7 of 2^32 + 8", 7, WRAP + 8, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<std::byte, FRAME_SIZE> frame{};
    frame.fill(std::byte{0xEE});
    write_frame_header(frame, c.frame, c.frames, 0xA1B2'C3D4);
    EXPECT_EQ(word_at(frame, 0), c.index_word);
    EXPECT_EQ(frame[4], std::byte{0xD4});  // the tile word, least significant byte first
    EXPECT_EQ(word_at(frame, 4), 0xA1B2'C3D4u);
    EXPECT_EQ(word_at(frame, 8), c.flag_word);
    // The zero word and everything after it come from the zero-filled buffer, untouched.
    for (std::size_t i = 12; i < FRAME_SIZE; ++i) {
      ASSERT_EQ(frame[i], std::byte{0xEE}) << "at " << i;
    }
  }
}

}  // namespace
