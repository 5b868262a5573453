// Fuzzes frame_tile with a tile and an image length chosen by the input, checking every
// byte of the frames against a small model of the layout written down on its own (the
// offsets of the documented format, none of frame_tile's arithmetic), and the refusal of an
// empty image.
//
// Input: bytes 0-3 the physical tile (little-endian), bytes 4-6 the image length (little-
// endian, so up to 16 MiB, which crosses from calloc to mapped buffers), then the image's
// pattern: image byte i is pattern[i % pattern size] plus i / pattern size, so that a byte
// copied to the wrong place shows; an empty pattern gives an image of i's low bytes.
#include <cstddef>
#include <cstdint>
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

// What the byte at `offset` of the frames of `image` must be.
std::byte model_byte(std::size_t offset, std::uint32_t tile, std::span<const std::byte> image) {
  const std::size_t frames = (image.size() + 991) / 992;
  const std::size_t frame = offset / 1024;
  const std::size_t at = offset % 1024;
  const auto word_byte = [at](std::uint64_t word, std::size_t start) {
    return static_cast<std::byte>((word >> (8 * (at - start))) & 0xFF);
  };
  if (at < 4) return word_byte(frame & 0xFFFF'FFFF, 0);
  if (at < 8) return word_byte(tile, 4);
  if (at < 12) return word_byte(frame == frames - 1 ? 0x0800'0000 : 0, 8);
  if (at < 16) return std::byte{0};
  if (at < 1008) {
    const std::size_t i = frame * 992 + (at - 16);
    return i < image.size() ? image[i] : std::byte{0};
  }
  return std::byte{0xFF};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 7) return 0;
  const std::uint32_t tile = data[0] | (std::uint32_t{data[1]} << 8) |
                             (std::uint32_t{data[2]} << 16) | (std::uint32_t{data[3]} << 24);
  const std::size_t length = data[4] | (std::size_t{data[5]} << 8) | (std::size_t{data[6]} << 16);
  const std::span<const std::uint8_t> pattern(data + 7, size - 7);

  std::vector<std::byte> image(length);
  for (std::size_t i = 0; i < length; ++i) {
    const std::size_t value =
        pattern.empty() ? i : pattern[i % pattern.size()] + i / pattern.size();
    image[i] = static_cast<std::byte>(value & 0xFF);
  }

  auto framed = xaru_driver::frame_tile(tile, image);
  if (length == 0) {
    require(!framed.has_value(), "an empty image is refused");
    const auto* invalid = std::get_if<xaru_driver::DriverError::Invalid>(&framed.error().variant());
    require(invalid != nullptr && invalid->message == "cannot frame empty tile image",
            "an empty image is Invalid(\"cannot frame empty tile image\")");
    return 0;
  }
  require(framed.has_value(), "a non-empty image is framed");
  const std::size_t frames = (length + 991) / 992;
  require(framed->size() == frames * 1024 && framed->bytes().size() == framed->size(),
          "the frames take ceil(n / 992) * 1024 bytes");
  const std::span<const std::byte> bytes = framed->bytes();
  for (std::size_t offset = 0; offset < bytes.size(); ++offset) {
    require(bytes[offset] == model_byte(offset, tile, image), "every byte follows the layout");
  }
  return 0;
}
