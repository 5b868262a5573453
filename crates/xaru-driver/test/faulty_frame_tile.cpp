// A framing with one deliberate fault, linked into a self-test executable in place of the
// library's frame_tile, to show which faults the self-test catches and which it leaves
// alone. XARU_FAULT names the fault (an enumerator of Fault); XARU_FAULT_OFFSET and
// XARU_FAULT_VALUE give the buffer offset and the value of a wrong trailer byte. One program
// is built per fault. Without a fault it
// frames as the library does, by its own plain code.
//
// With XARU_RELEASE_PROBE it also hands the probe (release_probe.hpp) the blocks whose
// release the self-test governs: the image, the frame buffer, the error's text.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <variant>

#include "xaru_driver/driver_error.hpp"
#include "xaru_driver/frame.hpp"
#include "xaru_driver/frame_buffer.hpp"
#include "xaru_runtime/zeroed_buffer.hpp"

#if XARU_RELEASE_PROBE
#include "release_probe.hpp"
#endif

namespace xaru_driver {
namespace {

enum class Fault {
  None,
  ThreeFrames,        // one frame too many for the image
  FinalOnEveryFrame,  // FRAME_FLAG_FINAL on every frame, not only the last
  NoFinalFlag,        // FRAME_FLAG_FINAL on no frame
  BigEndianTile,      // the physical tile word stored most significant byte first
  TrailerByte,        // the byte at XARU_FAULT_OFFSET is XARU_FAULT_VALUE instead of 0xFF
  IndexWord,          // every index word off by 5
  TileWordOfFrame1,   // the physical tile word of every frame but the first is wrong
  ZeroWord,           // the zero word of every frame is 0xDEADBEEF
  Payload,            // image bytes inverted and the zero fill 0xEE
  ErrorResult,        // the error of an empty image, whatever the image
  RefusedAllocation,  // asks operator new for more memory than there is
};

constexpr Fault FAULT = Fault::XARU_FAULT;
#ifdef XARU_FAULT_OFFSET
constexpr std::size_t FAULT_OFFSET = XARU_FAULT_OFFSET;
constexpr std::byte FAULT_VALUE{XARU_FAULT_VALUE};
#else
constexpr std::size_t FAULT_OFFSET = 0;
constexpr std::byte FAULT_VALUE{0};
#endif

// More than any machine can give: operator new must refuse it.
constexpr std::size_t REFUSED_ALLOCATION_SIZE = std::size_t{1} << 62;

void watch(const void* block, const char* name) {
#if XARU_RELEASE_PROBE
  xaru_driver_test::watch_release(block, name);
#else
  (void)block;
  (void)name;
#endif
}

void store_word(std::span<std::byte> frame, std::size_t offset, std::uint32_t value,
                bool big_endian = false) {
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t shift = 8 * (big_endian ? 3 - i : i);
    frame[offset + i] = static_cast<std::byte>(value >> shift);
  }
}

}  // namespace

std::expected<FrameBuffer, DriverError> frame_tile(std::uint32_t physical_tile,
                                                   std::span<const std::byte> image) {
  watch(image.data(), "data");
  if constexpr (FAULT == Fault::RefusedAllocation) {
    ::operator delete(::operator new(REFUSED_ALLOCATION_SIZE));
  }
  if constexpr (FAULT == Fault::ErrorResult) {
    std::expected<FrameBuffer, DriverError> refused =
        std::unexpected(DriverError::Invalid{"cannot frame empty tile image"});
    watch(std::get<DriverError::Invalid>(refused.error().variant()).message.data(), "error");
    return refused;
  }

  const std::size_t n = image.size();
  std::size_t frames = (n + FRAME_PAYLOAD_SIZE - 1) / FRAME_PAYLOAD_SIZE;
  if constexpr (FAULT == Fault::ThreeFrames) ++frames;

  xaru_runtime::ZeroedBuffer output(frames * FRAME_SIZE);
  watch(output.bytes().data(), "framed");
  for (std::size_t k = 0; k < frames; ++k) {
    const std::span<std::byte> frame = output.bytes().subspan(k * FRAME_SIZE, FRAME_SIZE);
    const bool last = k + 1 == frames;

    auto index = static_cast<std::uint32_t>(k);
    if constexpr (FAULT == Fault::IndexWord) index += 5;
    store_word(frame, 0, index);

    std::uint32_t tile = physical_tile;
    if constexpr (FAULT == Fault::TileWordOfFrame1) tile = k == 0 ? tile : tile + 1;
    store_word(frame, 4, tile, FAULT == Fault::BigEndianTile);

    std::uint32_t flags = last ? FRAME_FLAG_FINAL : 0;
    if constexpr (FAULT == Fault::FinalOnEveryFrame) flags = FRAME_FLAG_FINAL;
    if constexpr (FAULT == Fault::NoFinalFlag) flags = 0;
    store_word(frame, 8, flags);

    if constexpr (FAULT == Fault::ZeroWord) store_word(frame, 12, 0xDEAD'BEEF);

    for (std::size_t i = 0; i < FRAME_PAYLOAD_SIZE; ++i) {
      const std::size_t source = k * FRAME_PAYLOAD_SIZE + i;
      std::byte payload = source < n ? image[source] : std::byte{0};
      if constexpr (FAULT == Fault::Payload) payload = source < n ? ~payload : std::byte{0xEE};
      frame[FRAME_HEADER_SIZE + i] = payload;
    }
    for (std::size_t i = FRAME_SIZE - FRAME_TRAILER_SIZE; i < FRAME_SIZE; ++i) {
      frame[i] = std::byte{0xFF};
    }
  }
  if constexpr (FAULT == Fault::TrailerByte) output.bytes()[FAULT_OFFSET] = FAULT_VALUE;
  return FrameBuffer(std::move(output));
}

}  // namespace xaru_driver
