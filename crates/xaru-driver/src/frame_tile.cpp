#include "xaru_driver/frame.hpp"

#include <algorithm>
#include <utility>

#include "xaru_driver/detail/frame_header.hpp"
#include "xaru_runtime/guards.hpp"
#include "xaru_runtime/zeroed_buffer.hpp"

namespace xaru_driver {

using xaru_runtime::checked_add;
using xaru_runtime::checked_div;
using xaru_runtime::checked_mul;
using xaru_runtime::checked_sub;
using xaru_runtime::copy_range;
using xaru_runtime::subrange;

std::expected<FrameBuffer, DriverError> frame_tile(std::uint32_t physical_tile,
                                                   std::span<const std::byte> image) {
  const std::size_t n = image.size();
  if (n == 0) return std::unexpected(DriverError::Invalid{"cannot frame empty tile image"});

  const std::size_t frames =
      checked_add(checked_div(n, FRAME_PAYLOAD_SIZE), n % FRAME_PAYLOAD_SIZE != 0 ? 1 : 0);

  // One zeroing allocation: the zero word of every frame and the zero tail of the last
  // payload are never written.
  xaru_runtime::ZeroedBuffer output(checked_mul(frames, FRAME_SIZE));
  const std::span<std::byte> out = output.bytes();

  for (std::size_t frame = 0; frame < frames; ++frame) {
    const std::span<std::byte> destination =
        subrange(out, checked_mul(frame, FRAME_SIZE), FRAME_SIZE);
    detail::write_frame_header(destination, frame, frames, physical_tile);

    const std::size_t source = checked_mul(frame, FRAME_PAYLOAD_SIZE);
    const std::size_t size = std::min(FRAME_PAYLOAD_SIZE, checked_sub(n, source));
    copy_range(subrange(destination, FRAME_HEADER_SIZE, size), subrange(image, source, size));

    std::ranges::fill(subrange(destination, FRAME_SIZE - FRAME_TRAILER_SIZE, FRAME_TRAILER_SIZE),
                      std::byte{0xFF});
  }
  return FrameBuffer(std::move(output));
}

}  // namespace xaru_driver
