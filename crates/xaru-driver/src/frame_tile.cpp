#include "xaru_driver/frame.hpp"

#include <utility>

#include "xaru_driver/detail/frame_writer.hpp"
#include "xaru_runtime/guards.hpp"
#include "xaru_runtime/zeroed_buffer.hpp"

namespace xaru_driver {

std::expected<FrameBuffer, DriverError> frame_tile(std::uint32_t physical_tile,
                                                   std::span<const std::byte> image) {
  const std::size_t n = image.size();
  if (n == 0) return std::unexpected(DriverError::Invalid{"cannot frame empty tile image"});

  // One zeroing allocation: the zero word of every frame and the zero tail of the last
  // payload are never written.
  xaru_runtime::ZeroedBuffer output(xaru_runtime::checked_mul(detail::frames_for(n), FRAME_SIZE));
  detail::write_frames(output.bytes(), physical_tile, image,
                       detail::frame_stores_for(output.size()));
  return FrameBuffer(std::move(output));
}

}  // namespace xaru_driver
