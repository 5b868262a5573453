// The step of framing that writes one frame's header, on its own so that it can be driven
// with frame numbers past 2^32, which no buffer on this machine can reach.
//
//   xaru_driver::detail::write_frame_header(destination, frame, frames, physical_tile);
#ifndef XARU_DRIVER_DETAIL_FRAME_HEADER_HPP_
#define XARU_DRIVER_DETAIL_FRAME_HEADER_HPP_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "xaru_driver/frame_layout.hpp"
#include "xaru_runtime/guards.hpp"

namespace xaru_driver::detail {

/// Stores `value` little-endian into the four bytes of `word`, whatever the host's byte
/// order; a stop when `word` is not four bytes long.
inline void store_le32(std::span<std::byte> word, std::uint32_t value) {
  if constexpr (std::endian::native == std::endian::big) value = std::byteswap(value);
  xaru_runtime::copy_range(word, std::as_bytes(std::span(&value, 1)));
}

/// Writes bytes 0 to 11 of frame `frame` of `frames`, whose window is `destination`: the
/// index word (the low 32 bits of `frame`), the physical tile word, and the flag word,
/// FRAME_FLAG_FINAL when `frame` is the last frame, else 0. The last frame is found on the
/// full frame numbers, not on the index word, so that only the true last frame is marked
/// when the index word wraps. Bytes 12 on are left as they are. A stop when `destination`
/// is shorter than a header.
inline void write_frame_header(std::span<std::byte> destination, std::size_t frame,
                               std::size_t frames, std::uint32_t physical_tile) {
  store_le32(xaru_runtime::subrange(destination, 0, 4), static_cast<std::uint32_t>(frame));
  store_le32(xaru_runtime::subrange(destination, 4, 4), physical_tile);
  const std::uint32_t flags = xaru_runtime::checked_add(frame, 1) == frames ? FRAME_FLAG_FINAL : 0;
  store_le32(xaru_runtime::subrange(destination, 8, 4), flags);
}

}  // namespace xaru_driver::detail

#endif  // XARU_DRIVER_DETAIL_FRAME_HEADER_HPP_
