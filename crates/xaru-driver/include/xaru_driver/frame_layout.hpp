// The device frame layout: the sizes and the flag that every frame of a framed image obeys,
// with nothing else, so that code which needs only these compiles only these.
//
//   #include "xaru_driver/frame_layout.hpp"
//   std::size_t frames = (image_size + xaru_driver::FRAME_PAYLOAD_SIZE - 1) /
//                        xaru_driver::FRAME_PAYLOAD_SIZE;
//   std::size_t bytes = frames * xaru_driver::FRAME_SIZE;  // what frame_tile returns
//
// A frame is FRAME_SIZE bytes: a header of four little-endian 32-bit words (the frame's
// index within the image, low 32 bits; the physical tile; the flag word, FRAME_FLAG_FINAL
// in the last frame and 0 before it; a zero word), then up to FRAME_PAYLOAD_SIZE image
// bytes, zero-filled where the image ends, then a trailer of FRAME_TRAILER_SIZE 0xFF bytes.
// Image byte i lands at offset (i / 992) * 1024 + 16 + (i % 992).
#ifndef XARU_DRIVER_FRAME_LAYOUT_HPP_
#define XARU_DRIVER_FRAME_LAYOUT_HPP_

#include <cstddef>
#include <cstdint>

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

}  // namespace xaru_driver

#endif  // XARU_DRIVER_FRAME_LAYOUT_HPP_
