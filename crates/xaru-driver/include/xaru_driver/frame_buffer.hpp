// FrameBuffer: the frames of one tile image, in one owned contiguous buffer.
//
//   #include "xaru_driver/frame.hpp"      // frame_tile
//   #include "xaru_runtime/check.hpp"     // XARU_CHECK_OK
//
//   xaru_driver::FrameBuffer framed = XARU_CHECK_OK(xaru_driver::frame_tile(17, image));
//   std::span<const std::byte> frame1 =
//       framed.bytes().subspan(xaru_driver::FRAME_SIZE, xaru_driver::FRAME_SIZE);
//
// Only frame_tile makes one. Its length is a whole, nonzero number of frames of FRAME_SIZE
// bytes (see frame_layout.hpp), fixed at creation: the buffer is never grown, shrunk or
// copied, only moved, and it is released when its owner goes out of scope.
#ifndef XARU_DRIVER_FRAME_BUFFER_HPP_
#define XARU_DRIVER_FRAME_BUFFER_HPP_

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <utility>

#include "xaru_driver/frame_layout.hpp"
#include "xaru_runtime/zeroed_buffer.hpp"

namespace xaru_driver {

class DriverError;

/// Move-only and read-only to its owner. A moved-from buffer is empty.
class FrameBuffer {
 public:
  FrameBuffer(FrameBuffer&&) noexcept = default;
  FrameBuffer& operator=(FrameBuffer&&) noexcept = default;
  FrameBuffer(const FrameBuffer&) = delete;
  FrameBuffer& operator=(const FrameBuffer&) = delete;
  ~FrameBuffer() = default;

  /// The frames, back to back; frame k is the FRAME_SIZE bytes from k * FRAME_SIZE on.
  [[nodiscard]] std::span<const std::byte> bytes() const { return buffer_.bytes(); }
  /// Length in bytes: the number of frames times FRAME_SIZE.
  [[nodiscard]] std::size_t size() const { return buffer_.size(); }

 private:
  explicit FrameBuffer(xaru_runtime::ZeroedBuffer buffer) : buffer_(std::move(buffer)) {}

  friend std::expected<FrameBuffer, DriverError> frame_tile(std::uint32_t physical_tile,
                                                            std::span<const std::byte> image);

  xaru_runtime::ZeroedBuffer buffer_;
};

}  // namespace xaru_driver

#endif  // XARU_DRIVER_FRAME_BUFFER_HPP_
