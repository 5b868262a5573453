#include "full_frame_stores.hpp"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "xaru_driver/frame_layout.hpp"

namespace xaru_driver::detail {
namespace {

// Bytes 0 to 11 of a frame before the last: its index word, the physical tile word (given
// little-endian already) and the flag word, which is 0 in every frame but the last.
void write_full_frame_header(std::byte* frame, std::size_t index, std::uint32_t tile_word) {
  const std::uint32_t words[3] = {to_little_endian(static_cast<std::uint32_t>(index)), tile_word,
                                  0};
  std::memcpy(frame, words, sizeof words);
}

}  // namespace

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

namespace {

__m128i load16(const std::byte* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i_u*>(at));
}
void store16(std::byte* at, __m128i value) {
  _mm_storeu_si128(reinterpret_cast<__m128i_u*>(at), value);
}
void stream16(std::byte* at, __m128i value) {
  _mm_stream_si128(reinterpret_cast<__m128i*>(at), value);
}

}  // namespace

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

// Streaming stores are issued a whole cache line at a time.
constexpr std::size_t CACHE_LINE = STREAMING_ALIGNMENT;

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

#endif

}  // namespace xaru_driver::detail
