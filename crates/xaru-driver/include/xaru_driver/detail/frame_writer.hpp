// The step of framing that writes every frame into a buffer already made, with the choice
// of how the bytes are stored given explicitly, so that each way can be tested on a CPU
// that frame_tile would not take it on.
//
//   #include "xaru_driver/detail/frame_writer.hpp"
//   #include "xaru_driver/frame_layout.hpp"
//   #include "xaru_runtime/zeroed_buffer.hpp"
//
//   xaru_runtime::ZeroedBuffer output(frames * xaru_driver::FRAME_SIZE);
//   xaru_driver::detail::write_frames(output.bytes(), 17, image,
//                                     xaru_driver::detail::frame_stores_for(output.size()));
#ifndef XARU_DRIVER_DETAIL_FRAME_WRITER_HPP_
#define XARU_DRIVER_DETAIL_FRAME_WRITER_HPP_

#include <cstddef>
#include <cstdint>
#include <span>

namespace xaru_driver::detail {

/// How the frames before the last are stored; the last frame is always written with a
/// guard on every step. Every way writes the same bytes.
enum class FrameStores {
  /// One memcpy per frame: any CPU.
  Portable,
  /// 16-byte vector loads and stores (x86-64 only, where SSE2 is always present).
  Vector,
  /// As Vector, with stores that bypass the cache (x86-64 only).
  Streaming,
};

/// The number of frames of an image of `image_size` bytes: image_size / FRAME_PAYLOAD_SIZE,
/// rounded up.
[[nodiscard]] std::size_t frames_for(std::size_t image_size);

/// Whether this build can store frames that way; a way it cannot is never chosen.
[[nodiscard]] bool can_store_frames(FrameStores stores);

/// The way frame_tile stores the frames of a buffer of `buffer_size` bytes on this CPU.
[[nodiscard]] FrameStores frame_stores_for(std::size_t buffer_size);

/// Writes the frames of `image` for `physical_tile` into `output`, which must start
/// zero-filled and hold at least ceil(n / 992) * 1024 bytes (beyond them nothing is
/// written), storing them the way `stores` says, or Portable where this build cannot
/// store that way. A stop when `output` is shorter or `image` is empty.
void write_frames(std::span<std::byte> output, std::uint32_t physical_tile,
                  std::span<const std::byte> image, FrameStores stores);

}  // namespace xaru_driver::detail

#endif  // XARU_DRIVER_DETAIL_FRAME_WRITER_HPP_
