// Fuzzes frame_tile with a tile and an image length chosen by the input, checking every
// byte of the frames against a small model of the layout written down on its own (the
// documented format frame by frame, none of frame_tile's arithmetic or guards), and the
// refusal of an empty image.
//
// Input: bytes 0-3 the physical tile (little-endian); bytes 4-5 the image length (little-
// endian), to which the low bit of byte 6 adds NEAR_MAPPED, so that lengths on both sides of
// the switch from calloc to mapped buffers are reached while most inputs stay small and
// fast; then the image's pattern: image byte i is pattern[i % pattern size] plus
// i / pattern size, so that a byte copied to the wrong place shows (an empty pattern gives
// an image of i's low bytes).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <expected>
#include <span>
#include <variant>
#include <vector>

#include "fuzz_check.hpp"
#include "xaru_driver/driver_error.hpp"
#include "xaru_driver/frame.hpp"
#include "xaru_driver/frame_buffer.hpp"

namespace {

using xaru_fuzz::require;

// 32 KiB short of the image length whose frames take 2 MiB, where buffers become mappings.
constexpr std::size_t NEAR_MAPPED = 2 * 1024 * 1024 / 1024 * 992 - 32 * 1024;

// The header a frame must have, from the documented layout: the frame's index (low 32 bits),
// the tile, the flag word (FRAME_FLAG_FINAL on the last frame, else 0) and a zero word, each
// little-endian.
std::array<std::byte, 16> model_header(std::size_t frame, std::size_t frames, std::uint32_t tile) {
  std::array<std::byte, 16> header{};
  const std::uint32_t words[4] = {static_cast<std::uint32_t>(frame & 0xFFFF'FFFF), tile,
                                  frame == frames - 1 ? 0x0800'0000u : 0u, 0};
  for (std::size_t i = 0; i < 16; ++i) {
    header[i] = static_cast<std::byte>((words[i / 4] >> (8 * (i % 4))) & 0xFF);
  }
  return header;
}

// Frame by frame against the model: header, then image bytes 992 * frame on, zero where the
// image has ended, then sixteen 0xFF.
void expect_follows_layout(std::span<const std::byte> bytes, std::uint32_t tile,
                           std::span<const std::byte> image) {
  const std::size_t frames = (image.size() + 991) / 992;
  require(bytes.size() == frames * 1024, "the frames take ceil(n / 992) * 1024 bytes");
  constexpr std::array<std::byte, 992> ZEROS{};
  std::array<std::byte, 16> trailer{};
  trailer.fill(std::byte{0xFF});
  for (std::size_t frame = 0; frame < frames; ++frame) {
    const std::span<const std::byte> window = bytes.subspan(frame * 1024, 1024);
    const std::size_t start = frame * 992;
    const std::size_t carried = std::min<std::size_t>(992, image.size() - start);
    const auto header = model_header(frame, frames, tile);
    require(std::memcmp(window.data(), header.data(), 16) == 0, "each header follows the layout");
    require(std::memcmp(window.data() + 16, image.data() + start, carried) == 0,
            "each payload carries the next 992 image bytes");
    require(std::memcmp(window.data() + 16 + carried, ZEROS.data(), 992 - carried) == 0,
            "the payload is zero where the image has ended");
    require(std::memcmp(window.data() + 1008, trailer.data(), 16) == 0,
            "each frame ends in sixteen 0xFF");
  }
}

// Image byte i is pattern[i % pattern size] plus i / pattern size (i itself for an empty
// pattern). Raw pointers and no coverage callbacks: the loop runs over megabytes, and the
// harness must cost little beside the code under test.
#if defined(__clang__)
[[clang::no_sanitize("coverage")]]
#endif
std::vector<std::byte> image_of(std::size_t length, std::span<const std::uint8_t> pattern) {
  std::vector<std::byte> image(length);
  std::byte* out = image.data();
  const std::uint8_t* in = pattern.data();
  const std::size_t period = pattern.size();
  std::size_t k = 0;
  std::size_t round = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const std::size_t value = period == 0 ? i : in[k] + round;
    out[i] = static_cast<std::byte>(value & 0xFF);
    if (period != 0 && ++k == period) {
      k = 0;
      ++round;
    }
  }
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 7) return 0;
  const std::uint32_t tile = data[0] | (std::uint32_t{data[1]} << 8) |
                             (std::uint32_t{data[2]} << 16) | (std::uint32_t{data[3]} << 24);
  const std::size_t length =
      (data[4] | (std::size_t{data[5]} << 8)) + ((data[6] & 1) != 0 ? NEAR_MAPPED : 0);
  const std::span<const std::uint8_t> pattern(data + 7, size - 7);

  const std::vector<std::byte> image = image_of(length, pattern);
  auto framed = xaru_driver::frame_tile(tile, image);
  if (length == 0) {
    require(!framed.has_value(), "an empty image is refused");
    const auto* invalid = std::get_if<xaru_driver::DriverError::Invalid>(&framed.error().variant());
    require(invalid != nullptr && invalid->message == "cannot frame empty tile image",
            "an empty image is Invalid(\"cannot frame empty tile image\")");
    return 0;
  }
  require(framed.has_value(), "a non-empty image is framed");
  require(framed->bytes().size() == framed->size(), "the buffer's size is its bytes' size");
  expect_follows_layout(framed->bytes(), tile, image);
  return 0;
}
