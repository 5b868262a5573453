#include "xaru_driver/detail/frame_writer.hpp"

#include <algorithm>
#include <cstdint>

#include "full_frame_stores.hpp"
#include "last_level_cache.hpp"
#include "xaru_driver/detail/frame_header.hpp"
#include "xaru_driver/frame_layout.hpp"
#include "xaru_runtime/guards.hpp"

namespace xaru_driver::detail {

using xaru_runtime::checked_add;
using xaru_runtime::checked_div;
using xaru_runtime::checked_mul;
using xaru_runtime::checked_sub;
using xaru_runtime::copy_range;
using xaru_runtime::subrange;

namespace {

// Measured on a 8 MiB cache: streaming framed 64 MiB images about a tenth faster than
// cached stores, and 1 MiB images slower.
constexpr std::size_t STREAMING_CACHE_MULTIPLE = 4;

}  // namespace

std::size_t frames_for(std::size_t image_size) {
  return checked_add(checked_div(image_size, FRAME_PAYLOAD_SIZE),
                     image_size % FRAME_PAYLOAD_SIZE != 0 ? 1 : 0);
}

bool can_store_frames(FrameStores stores) {
#if defined(__x86_64__)
  (void)stores;  // every way: SSE2 is part of x86-64
  return true;
#else
  return stores == FrameStores::Portable;
#endif
}

FrameStores frame_stores_for(std::size_t buffer_size) {
#if defined(__x86_64__)
  const std::size_t cache = last_level_cache_size();
  if (cache != 0 && buffer_size / STREAMING_CACHE_MULTIPLE > cache) return FrameStores::Streaming;
  return FrameStores::Vector;
#else
  (void)buffer_size;
  return FrameStores::Portable;
#endif
}

void write_frames(std::span<std::byte> output, std::uint32_t physical_tile,
                  std::span<const std::byte> image, FrameStores stores) {
  const std::size_t n = image.size();
  const std::size_t frames = frames_for(n);
  const std::span<std::byte> out = subrange(output, 0, checked_mul(frames, FRAME_SIZE));
  const std::size_t last = checked_sub(frames, 1);

  // The guards of every frame before the last, taken once for all of them: their windows
  // lie inside the output and their payloads inside the image, and each copies
  // FRAME_PAYLOAD_SIZE bytes into a window of FRAME_PAYLOAD_SIZE bytes.
  const std::span<std::byte> full_frames = subrange(out, 0, checked_mul(last, FRAME_SIZE));
  const std::span<const std::byte> full_payloads =
      subrange(image, 0, checked_mul(last, FRAME_PAYLOAD_SIZE));
  const std::uint32_t tile_word = to_little_endian(physical_tile);

  if (!can_store_frames(stores)) stores = FrameStores::Portable;
#if defined(__x86_64__)
  if (stores == FrameStores::Streaming &&
      reinterpret_cast<std::uintptr_t>(full_frames.data()) % STREAMING_ALIGNMENT != 0) {
    stores = FrameStores::Vector;
  }
  switch (stores) {
    case FrameStores::Portable:
      write_full_frames_portable(full_frames.data(), full_payloads.data(), last, tile_word);
      break;
    case FrameStores::Vector:
      write_full_frames_vector(full_frames.data(), full_payloads.data(), last, tile_word);
      break;
    case FrameStores::Streaming:
      write_full_frames_streaming(full_frames.data(), full_payloads.data(), last, tile_word);
      break;
  }
#else
  write_full_frames_portable(full_frames.data(), full_payloads.data(), last, tile_word);
#endif

  // The last frame, the only one that can carry fewer bytes and the only one flagged.
  const std::span<std::byte> destination = subrange(out, checked_mul(last, FRAME_SIZE), FRAME_SIZE);
  write_frame_header(destination, last, frames, physical_tile);
  const std::size_t source = checked_mul(last, FRAME_PAYLOAD_SIZE);
  const std::size_t size = std::min(FRAME_PAYLOAD_SIZE, checked_sub(n, source));
  copy_range(subrange(destination, FRAME_HEADER_SIZE, size), subrange(image, source, size));
  std::ranges::fill(subrange(destination, FRAME_SIZE - FRAME_TRAILER_SIZE, FRAME_TRAILER_SIZE),
                    std::byte{0xFF});
}

}  // namespace xaru_driver::detail
