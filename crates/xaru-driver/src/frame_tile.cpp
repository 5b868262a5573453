#include "xaru_driver/frame.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#include <unistd.h>
#endif

#include "xaru_driver/detail/frame_header.hpp"
#include "xaru_driver/detail/frame_writer.hpp"
#include "xaru_runtime/guards.hpp"
#include "xaru_runtime/zeroed_buffer.hpp"

namespace xaru_driver {

using xaru_runtime::checked_add;
using xaru_runtime::checked_div;
using xaru_runtime::checked_mul;
using xaru_runtime::checked_sub;
using xaru_runtime::copy_range;
using xaru_runtime::subrange;

namespace {

std::size_t frames_for(std::size_t n) {
  return checked_add(checked_div(n, FRAME_PAYLOAD_SIZE), n % FRAME_PAYLOAD_SIZE != 0 ? 1 : 0);
}

std::uint32_t to_little_endian(std::uint32_t value) {
  if constexpr (std::endian::native == std::endian::big) value = std::byteswap(value);
  return value;
}

// Bytes 0 to 11 of a frame before the last: its index word, the physical tile word (given
// little-endian already) and the flag word, which is 0 in every frame but the last.
void write_full_frame_header(std::byte* frame, std::size_t index, std::uint32_t tile_word) {
  const std::uint32_t words[3] = {to_little_endian(static_cast<std::uint32_t>(index)), tile_word,
                                  0};
  std::memcpy(frame, words, sizeof words);
}

// Each way below writes the `full` frames before the last: FRAME_SIZE bytes each from
// `output` on, each carrying FRAME_PAYLOAD_SIZE bytes of `image`. The caller has checked
// that all of them lie inside both ranges, so the loops take no guard of their own.

void write_full_frames_portable(std::byte* output, const std::byte* image, std::size_t full,
                                std::uint32_t tile_word) {
  for (std::size_t frame = 0; frame < full; ++frame) {
    std::byte* destination = output + frame * FRAME_SIZE;
    write_full_frame_header(destination, frame, tile_word);
    std::memcpy(destination + FRAME_HEADER_SIZE, image + frame * FRAME_PAYLOAD_SIZE,
                FRAME_PAYLOAD_SIZE);
    std::memset(destination + FRAME_SIZE - FRAME_TRAILER_SIZE, 0xFF, FRAME_TRAILER_SIZE);
  }
}

#if defined(__x86_64__)

static_assert(FRAME_HEADER_SIZE % 16 == 0 && FRAME_PAYLOAD_SIZE % 16 == 0 &&
              FRAME_TRAILER_SIZE == 16);

__m128i load16(const std::byte* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i_u*>(at));
}
void store16(std::byte* at, __m128i value) {
  _mm_storeu_si128(reinterpret_cast<__m128i_u*>(at), value);
}
void stream16(std::byte* at, __m128i value) {
  _mm_stream_si128(reinterpret_cast<__m128i*>(at), value);
}

// A payload is copied in 16-byte pieces, unrolled whole: the payload starts 16 bytes into its
// frame, so in a buffer on a 16-byte boundary (calloc's and the mapping's) every store is
// aligned and none crosses a cache line. memcpy, called per frame, spends a measurable share
// of each 992 bytes choosing its method; a loop of two pieces a turn measured about a tenth
// slower than the unrolled copy.
void write_full_frames_vector(std::byte* output, const std::byte* image, std::size_t full,
                              std::uint32_t tile_word) {
  const __m128i trailer = _mm_set1_epi8(-1);
  for (std::size_t frame = 0; frame < full; ++frame) {
    std::byte* destination = output + frame * FRAME_SIZE;
    const std::byte* source = image + frame * FRAME_PAYLOAD_SIZE;
    write_full_frame_header(destination, frame, tile_word);
    std::byte* payload = destination + FRAME_HEADER_SIZE;
#pragma GCC unroll 62
    for (std::size_t offset = 0; offset < FRAME_PAYLOAD_SIZE; offset += 16) {
      store16(payload + offset, load16(source + offset));
    }
    store16(destination + FRAME_SIZE - FRAME_TRAILER_SIZE, trailer);
  }
}

constexpr std::size_t CACHE_LINE = 64;

// As the vector way, but every cache line of a frame that is written whole (all but the
// first, which holds the zero word) is stored past the cache, so that a buffer far larger
// than the cache does not evict everything else and is not read in before being
// overwritten. The first line of each frame goes through the cache, so that its zero word
// is left as it is. `output` lies on a cache-line boundary.
void write_full_frames_streaming(std::byte* output, const std::byte* image, std::size_t full,
                                 std::uint32_t tile_word) {
  static_assert(FRAME_SIZE % CACHE_LINE == 0 && FRAME_HEADER_SIZE < CACHE_LINE);
  constexpr std::size_t CACHED = CACHE_LINE - FRAME_HEADER_SIZE;  // payload bytes in line 0
  const __m128i trailer = _mm_set1_epi8(-1);
  for (std::size_t frame = 0; frame < full; ++frame) {
    std::byte* destination = output + frame * FRAME_SIZE;
    const std::byte* source = image + frame * FRAME_PAYLOAD_SIZE;
    write_full_frame_header(destination, frame, tile_word);
    std::byte* payload = destination + FRAME_HEADER_SIZE;
#pragma GCC unroll 3
    for (std::size_t offset = 0; offset < CACHED; offset += 16) {
      store16(payload + offset, load16(source + offset));
    }
#pragma GCC unroll 59
    for (std::size_t offset = CACHED; offset < FRAME_PAYLOAD_SIZE; offset += 16) {
      stream16(payload + offset, load16(source + offset));
    }
    stream16(destination + FRAME_SIZE - FRAME_TRAILER_SIZE, trailer);
  }
  // Makes the streamed stores visible before any later store, the buffer's hand-over
  // included, as ordinary stores would be.
  _mm_sfence();
}

// The size of one instance of the largest data cache, as the CPU describes its caches (leaf
// 4 on Intel, leaf 0x8000001D on AMD): what one core can keep cached, where the C library's
// figure may be the sum over every core complex of the package. 0 when the CPU does not say.
std::size_t cache_size_from_cpu() {
  unsigned eax = 0;
  unsigned ebx = 0;
  unsigned ecx = 0;
  unsigned edx = 0;
  if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0) return 0;
  unsigned leaf = 4;
  if (ebx == signature_AMD_ebx) {
    constexpr unsigned TOPOLOGY_EXTENSIONS = 1u << 22;
    if (__get_cpuid(0x8000'0001, &eax, &ebx, &ecx, &edx) == 0 ||
        (ecx & TOPOLOGY_EXTENSIONS) == 0) {
      return 0;
    }
    leaf = 0x8000'001D;
  } else if (eax < 4) {
    return 0;
  }
  std::size_t largest = 0;
  for (unsigned index = 0; index < 16; ++index) {
    __cpuid_count(leaf, index, eax, ebx, ecx, edx);
    constexpr unsigned NO_MORE_CACHES = 0;
    constexpr unsigned INSTRUCTION_CACHE = 2;
    const unsigned type = eax & 0x1F;
    if (type == NO_MORE_CACHES) break;
    if (type == INSTRUCTION_CACHE) continue;
    const std::size_t ways = ((ebx >> 22) & 0x3FF) + 1;
    const std::size_t partitions = ((ebx >> 12) & 0x3FF) + 1;
    const std::size_t line = (ebx & 0xFFF) + 1;
    const std::size_t sets = std::size_t{ecx} + 1;
    largest = std::max(largest, ways * partitions * line * sets);
  }
  return largest;
}

// Streaming pays once the buffer is far larger than the last-level cache: below that, the
// buffer's lines are still cached when they are written (the allocator or the kernel has
// just zeroed them), and bypassing the cache only costs. Found once per process, from the
// CPU, else from the C library; 0 when neither says.
std::size_t last_level_cache_size() {
  static const std::size_t size = [] {
    if (const std::size_t bytes = cache_size_from_cpu(); bytes != 0) return bytes;
    for (const int name : {_SC_LEVEL4_CACHE_SIZE, _SC_LEVEL3_CACHE_SIZE, _SC_LEVEL2_CACHE_SIZE}) {
      if (const long bytes = sysconf(name); bytes > 0) return static_cast<std::size_t>(bytes);
    }
    return std::size_t{0};
  }();
  return size;
}

// Measured on a 8 MiB cache: streaming framed 64 MiB images about a tenth faster than
// cached stores, and 1 MiB images slower.
constexpr std::size_t STREAMING_CACHE_MULTIPLE = 4;

#endif

}  // namespace

namespace detail {

bool can_store_frames(FrameStores stores) {
  switch (stores) {
    case FrameStores::Portable:
      return true;
    case FrameStores::Vector:
    case FrameStores::Streaming:
#if defined(__x86_64__)
      return true;
#else
      return false;
#endif
  }
  return false;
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
      reinterpret_cast<std::uintptr_t>(full_frames.data()) % CACHE_LINE != 0) {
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
  const std::span<std::byte> destination =
      subrange(out, checked_mul(last, FRAME_SIZE), FRAME_SIZE);
  detail::write_frame_header(destination, last, frames, physical_tile);
  const std::size_t source = checked_mul(last, FRAME_PAYLOAD_SIZE);
  const std::size_t size = std::min(FRAME_PAYLOAD_SIZE, checked_sub(n, source));
  copy_range(subrange(destination, FRAME_HEADER_SIZE, size), subrange(image, source, size));
  std::ranges::fill(subrange(destination, FRAME_SIZE - FRAME_TRAILER_SIZE, FRAME_TRAILER_SIZE),
                    std::byte{0xFF});
}

}  // namespace detail

std::expected<FrameBuffer, DriverError> frame_tile(std::uint32_t physical_tile,
                                                   std::span<const std::byte> image) {
  const std::size_t n = image.size();
  if (n == 0) return std::unexpected(DriverError::Invalid{"cannot frame empty tile image"});

  // One zeroing allocation: the zero word of every frame and the zero tail of the last
  // payload are never written.
  xaru_runtime::ZeroedBuffer output(checked_mul(frames_for(n), FRAME_SIZE));
  detail::write_frames(output.bytes(), physical_tile, image,
                       detail::frame_stores_for(output.size()));
  return FrameBuffer(std::move(output));
}

}  // namespace xaru_driver
