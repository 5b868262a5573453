// The device frame layout and frame_tile, which cuts a tile image into device frames.
//
//   std::expected<xaru_driver::FrameBuffer, xaru_driver::DriverError> framed =
//       xaru_driver::frame_tile(17, image);
//   if (!framed) return std::unexpected(std::move(framed.error()));
//   std::span<const std::byte> frames = framed->bytes();  // framed->size() / FRAME_SIZE frames
//
// A frame is FRAME_SIZE bytes: a header of four little-endian 32-bit words (the frame's
// index within the image, low 32 bits; the physical tile; the flag word, FRAME_FLAG_FINAL
// in the last frame and 0 before it; a zero word), then up to FRAME_PAYLOAD_SIZE image
// bytes, zero-filled where the image ends, then a trailer of FRAME_TRAILER_SIZE 0xFF bytes.
// Image byte i lands at offset (i / 992) * 1024 + 16 + (i % 992).
#ifndef XARU_DRIVER_FRAME_HPP_
#define XARU_DRIVER_FRAME_HPP_

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>

#include "xaru_driver/driver_error.hpp"
#include "xaru_driver/frame_buffer.hpp"

namespace xaru_driver {

/// Bytes in one device frame.
inline constexpr std::size_t FRAME_SIZE = 1024;
/// Bytes of header at the start of a frame; the payload begins at this offset.
inline constexpr std::size_t FRAME_HEADER_SIZE = 16;
/// Bytes of 0xFF trailer at the end of a frame.
inline constexpr std::size_t FRAME_TRAILER_SIZE = 16;
/// Image bytes that one frame carries at most.
inline constexpr std::size_t FRAME_PAYLOAD_SIZE = 992;
/// The flag word of the last frame of an image; every earlier frame carries 0.
inline constexpr std::uint32_t FRAME_FLAG_FINAL = 0x0800'0000;

static_assert(FRAME_PAYLOAD_SIZE == FRAME_SIZE - FRAME_HEADER_SIZE - FRAME_TRAILER_SIZE);

/// Frames `image` for `physical_tile` into ceil(n / 992) frames of one new, zero-filled
/// buffer, obtained in a single allocation. An empty image is DriverError::Invalid
/// ("cannot frame empty tile image"). A refused allocation ends the process (see
/// xaru_runtime/allocation_failure.hpp). Keeps no state: safe on any number of threads,
/// also over one image, as long as nothing writes the image meanwhile.
[[nodiscard]] std::expected<FrameBuffer, DriverError> frame_tile(std::uint32_t physical_tile,
                                                                 std::span<const std::byte> image);

}  // namespace xaru_driver

#endif  // XARU_DRIVER_FRAME_HPP_
