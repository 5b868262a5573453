// The ways of writing the frames before an image's last one, which all carry a full payload
// and no flag. They take no guard: the caller has checked once that every frame lies inside
// the output and every payload inside the image.
#ifndef XARU_DRIVER_SRC_FULL_FRAME_STORES_HPP_
#define XARU_DRIVER_SRC_FULL_FRAME_STORES_HPP_

#include <bit>
#include <cstddef>
#include <cstdint>

namespace xaru_driver::detail {

/// The alignment of the output that streaming stores need.
inline constexpr std::size_t STREAMING_ALIGNMENT = 64;

/// `value` as it is stored in a frame: little-endian, whatever the host's byte order.
[[nodiscard]] inline std::uint32_t to_little_endian(std::uint32_t value) {
  if constexpr (std::endian::native == std::endian::big) value = std::byteswap(value);
  return value;
}

/// Each writes the `full` frames from `output` on, frame k carrying FRAME_PAYLOAD_SIZE bytes
/// of `image` from k * FRAME_PAYLOAD_SIZE on; `tile_word` is the physical tile number,
/// little-endian already. The zero word is never written.
void write_full_frames_portable(std::byte* output, const std::byte* image, std::size_t full,
                                std::uint32_t tile_word);
#if defined(__x86_64__)
void write_full_frames_vector(std::byte* output, const std::byte* image, std::size_t full,
                              std::uint32_t tile_word);
/// `output` must lie on a STREAMING_ALIGNMENT boundary.
void write_full_frames_streaming(std::byte* output, const std::byte* image, std::size_t full,
                                 std::uint32_t tile_word);
#endif

}  // namespace xaru_driver::detail

#endif  // XARU_DRIVER_SRC_FULL_FRAME_STORES_HPP_
