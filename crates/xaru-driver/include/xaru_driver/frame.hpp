// frame_tile, which cuts a tile image into device frames.
//
//   std::expected<xaru_driver::FrameBuffer, xaru_driver::DriverError> framed =
//       xaru_driver::frame_tile(17, image);
//   if (!framed) return std::unexpected(std::move(framed.error()));
//   std::span<const std::byte> frames = framed->bytes();  // framed->size() / FRAME_SIZE frames
//
// The layout of a frame, and its constants (FRAME_SIZE and the rest), are in
// frame_layout.hpp, which this header includes; code that needs only the constants includes
// that one alone.
#ifndef XARU_DRIVER_FRAME_HPP_
#define XARU_DRIVER_FRAME_HPP_

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>

#include "xaru_driver/driver_error.hpp"
#include "xaru_driver/frame_buffer.hpp"
#include "xaru_driver/frame_layout.hpp"

namespace xaru_driver {

/// Frames `image` for `physical_tile` into ceil(n / 992) frames of one new, zero-filled
/// buffer, obtained in a single allocation. An empty image is DriverError::Invalid
/// ("cannot frame empty tile image"). A refused allocation ends the process (see
/// xaru_runtime/allocation_failure.hpp). Keeps no state: safe on any number of threads,
/// also over one image, as long as nothing writes the image meanwhile.
[[nodiscard]] std::expected<FrameBuffer, DriverError> frame_tile(std::uint32_t physical_tile,
                                                                 std::span<const std::byte> image);

}  // namespace xaru_driver

#endif  // XARU_DRIVER_FRAME_HPP_
