#include "xaru_driver/frame.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "xaru_debug/text_sink.hpp"
#include "xaru_debug/to_debug_string.hpp"
#include "xaru_driver/detail/frame_writer.hpp"
#include "xaru_runtime/report_destination.hpp"
#include "xaru_runtime/stop.hpp"
#include "xaru_runtime/zeroed_buffer.hpp"

namespace {

using xaru_driver::DriverError;
using xaru_driver::FRAME_FLAG_FINAL;
using xaru_driver::FRAME_SIZE;
using xaru_driver::frame_tile;
using xaru_driver::FrameBuffer;
using xaru_driver::detail::FrameStores;

// Buffers from this size on are mappings rather than calloc memory.
constexpr std::size_t MAPPED = xaru_runtime::ZeroedBuffer::HUGE_PAGE_SIZE;
constexpr FrameStores EVERY_WAY[] = {FrameStores::Portable, FrameStores::Vector,
                                     FrameStores::Streaming};

const char* name_of(FrameStores stores) {
  switch (stores) {
    case FrameStores::Portable: return "portable";
    case FrameStores::Vector: return "vector";
    case FrameStores::Streaming: return "streaming";
  }
  return "?";
}

static_assert(std::is_same_v<decltype(xaru_driver::FRAME_SIZE), const std::size_t>);
static_assert(std::is_same_v<decltype(FRAME_FLAG_FINAL), const std::uint32_t>);
static_assert(xaru_driver::FRAME_SIZE == 1024 && xaru_driver::FRAME_HEADER_SIZE == 16 &&
              xaru_driver::FRAME_PAYLOAD_SIZE == 992 && xaru_driver::FRAME_TRAILER_SIZE == 16 &&
              FRAME_FLAG_FINAL == 134217728);
static_assert(!std::is_copy_constructible_v<FrameBuffer> &&
              !std::is_copy_assignable_v<FrameBuffer>);
static_assert(std::is_nothrow_move_constructible_v<FrameBuffer>);

std::vector<std::byte> random_image(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::byte> image(size);
  for (std::byte& b : image) b = static_cast<std::byte>(random());
  return image;
}

// The layout written down on its own, byte by byte from the output offset, with none of
// frame_tile's arithmetic: what the byte at `offset` of the frames of `image` must be, and
// the name of the field it belongs to.
struct ModelByte {
  std::byte value;
  const char* field;
};

ModelByte model_byte(std::size_t offset, std::uint32_t tile, const std::vector<std::byte>& image) {
  const std::size_t frames = (image.size() + 991) / 992;
  const std::size_t frame = offset / 1024;
  const std::size_t at = offset % 1024;
  auto word_byte = [at](std::uint64_t word, std::size_t start) {
    return static_cast<std::byte>((word >> (8 * (at - start))) & 0xFF);
  };
  if (at < 4) return {word_byte(frame & 0xFFFF'FFFF, 0), "index word"};
  if (at < 8) return {word_byte(tile, 4), "physical tile word"};
  if (at < 12) return {word_byte(frame == frames - 1 ? 0x0800'0000 : 0, 8), "flag word"};
  if (at < 16) return {std::byte{0}, "zero word"};
  if (at < 1008) {
    const std::size_t i = frame * 992 + (at - 16);
    if (i < image.size()) return {image[i], "payload"};
    return {std::byte{0}, "zero tail"};
  }
  return {std::byte{0xFF}, "trailer"};
}

// Every byte of `framed` against the model; reports the first that differs.
void expect_matches_model(std::span<const std::byte> framed, std::uint32_t tile,
                          const std::vector<std::byte>& image) {
  const std::size_t frames = (image.size() + 991) / 992;
  ASSERT_EQ(framed.size(), frames * 1024);
  for (std::size_t offset = 0; offset < framed.size(); ++offset) {
    const ModelByte expected = model_byte(offset, tile, image);
    if (framed[offset] != expected.value) {
      ADD_FAILURE() << "byte " << offset << " (frame " << offset / 1024 << ", " << expected.field
                    << ") is " << static_cast<int>(framed[offset]) << ", expected "
                    << static_cast<int>(expected.value);
      return;
    }
  }
}

void expect_matches_model(const FrameBuffer& framed, std::uint32_t tile,
                          const std::vector<std::byte>& image) {
  ASSERT_EQ(framed.bytes().size(), framed.size());
  expect_matches_model(framed.bytes(), tile, image);
}

TEST(FrameTile, RefusesAnEmptyImage) {
  for (std::uint32_t tile : {0u, 17u, 0xFFFF'FFFFu}) {
    SCOPED_TRACE(tile);
    std::expected<FrameBuffer, DriverError> framed = frame_tile(tile, {});
    ASSERT_FALSE(framed.has_value());
    const auto* invalid = std::get_if<DriverError::Invalid>(&framed.error().variant());
    ASSERT_NE(invalid, nullptr);
    EXPECT_EQ(invalid->message, "cannot frame empty tile image");
    EXPECT_EQ(xaru_debug::to_debug_string(framed.error()),
              "Invalid(\"cannot frame empty tile image\")");
  }
}

// Lengths on the frame boundaries, two whose frames fill a mapped buffer (2 MiB and more),
// one ending on a frame boundary, and a few drawn at random; each for the lowest, an
// ordinary and the highest tile.
TEST(FrameTile, EveryByteFollowsTheLayout) {
  std::vector<std::size_t> lengths = {
      1, 991, 992, 993, 1984, 1985, 992 * 64 + 1, std::size_t{992} * 2200, MAPPED + 12345};
  std::mt19937 random(20261218);
  std::uniform_int_distribution<std::size_t> length_of(1, 300'000);
  for (int i = 0; i < 4; ++i) lengths.push_back(length_of(random));

  for (std::size_t length : lengths) {
    const std::vector<std::byte> image = random_image(length, static_cast<std::uint32_t>(length));
    for (std::uint32_t tile : {0u, 17u, 0xFFFF'FFFFu}) {
      SCOPED_TRACE("image of " + std::to_string(length) + " bytes, tile " + std::to_string(tile));
      std::expected<FrameBuffer, DriverError> framed = frame_tile(tile, image);
      ASSERT_TRUE(framed.has_value());
      expect_matches_model(*framed, tile, image);
    }
  }
}

// Each way of storing the frames, also one that frame_tile does not take at that size or on
// this CPU, writes the same bytes, in buffers of both kinds and at any alignment (a
// streaming store needs a cache-line boundary, and falls back where it has none). Nothing
// past the frames is written.
TEST(WriteFrames, EveryWayFollowsTheLayout) {
  for (const FrameStores stores : EVERY_WAY) {
    for (const std::size_t length : {std::size_t{1}, std::size_t{993}, std::size_t{1985},
                                     std::size_t{992} * 64, MAPPED + 12345}) {
      for (const std::size_t offset : {std::size_t{0}, std::size_t{1}, std::size_t{16}}) {
        SCOPED_TRACE(std::string(name_of(stores)) + ", image of " + std::to_string(length) +
                     " bytes, output at offset " + std::to_string(offset));
        const std::vector<std::byte> image = random_image(length, 99);
        const std::size_t framed = (length + 991) / 992 * 1024;
        xaru_runtime::ZeroedBuffer output(offset + framed + 64);
        xaru_driver::detail::write_frames(output.bytes().subspan(offset), 0xFFFF'FFFF, image,
                                          stores);
        expect_matches_model(output.bytes().subspan(offset, framed), 0xFFFF'FFFF, image);
        for (std::size_t i = 0; i < output.size(); ++i) {
          if (i < offset || i >= offset + framed) {
            ASSERT_EQ(output.bytes()[i], std::byte{0}) << "outside the frames at " << i;
          }
        }
      }
    }
  }
}

// frame_tile stores the frames of a buffer far larger than the last-level cache past the
// cache, and all others through it, on x86-64; elsewhere it takes the portable way.
TEST(WriteFrames, FrameTileChoosesTheWayByBufferSize) {
  const std::size_t huge = std::size_t{1} << 62;
#if defined(__x86_64__)
  EXPECT_EQ(xaru_driver::detail::frame_stores_for(1024), FrameStores::Vector);
  EXPECT_EQ(xaru_driver::detail::frame_stores_for(MAPPED), FrameStores::Vector);
  // Only where the system tells the cache's size, as it does on Linux with glibc.
  const bool cache_known = sysconf(_SC_LEVEL3_CACHE_SIZE) > 0 || sysconf(_SC_LEVEL2_CACHE_SIZE) > 0;
  EXPECT_EQ(xaru_driver::detail::frame_stores_for(huge),
            cache_known ? FrameStores::Streaming : FrameStores::Vector);
#else
  EXPECT_EQ(xaru_driver::detail::frame_stores_for(1024), FrameStores::Portable);
  EXPECT_EQ(xaru_driver::detail::frame_stores_for(huge), FrameStores::Portable);
#endif
}

// An output too short for the frames is refused before anything is written, on every way.
TEST(WriteFrames, RefusesAShortOutput) {
  const std::vector<std::byte> image = random_image(992 * 40 + 5, 3);
  const std::size_t framed = std::size_t{41} * 1024;
  for (const FrameStores stores : EVERY_WAY) {
    for (const std::size_t length : {std::size_t{0}, std::size_t{1024}, framed - 1}) {
      SCOPED_TRACE(std::string(name_of(stores)) + ", output of " + std::to_string(length));
      xaru_runtime::ZeroedBuffer output(framed);
      xaru_debug::StringSink report;
      {
        const xaru_runtime::ReportRedirect redirect(report);
        EXPECT_THROW(
            xaru_driver::detail::write_frames(output.bytes().first(length), 17, image, stores),
            xaru_runtime::Stop);
      }
      EXPECT_NE(
          report.text().find("sub-range at offset 0 with length " + std::to_string(framed) +
                             " is out of bounds for a range of length " + std::to_string(length)),
          std::string::npos)
          << report.text();
      for (const std::byte b : output.bytes()) ASSERT_EQ(b, std::byte{0});
    }
  }
}

// The bytes themselves, not the model, for the last frame of a two-frame image: the words
// are little-endian, so the final flag reads 00 00 00 08.
TEST(FrameTile, LastFrameOfTwoInBytes) {
  const std::vector<std::byte> image(993, std::byte{0x5A});
  std::expected<FrameBuffer, DriverError> framed = frame_tile(17, image);
  ASSERT_TRUE(framed.has_value());
  ASSERT_EQ(framed->size(), 2 * FRAME_SIZE);
  const std::span<const std::byte> frame = framed->bytes().subspan(FRAME_SIZE, FRAME_SIZE);

  constexpr std::array<unsigned char, 18> HEAD = {1, 0, 0, 0, 17, 0, 0, 0,    0,
                                                  0, 0, 8, 0, 0,  0, 0, 0x5A, 0};
  for (std::size_t i = 0; i < HEAD.size(); ++i) {
    EXPECT_EQ(frame[i], std::byte{HEAD[i]}) << "at " << i;
  }
  EXPECT_EQ(frame[1007], std::byte{0});
  for (std::size_t i = 1008; i < FRAME_SIZE; ++i) {
    EXPECT_EQ(frame[i], std::byte{0xFF}) << "at " << i;
  }
}

TEST(FrameTile, BufferMovesWithoutCopying) {
  const std::vector<std::byte> image(2000, std::byte{1});
  FrameBuffer first = *frame_tile(3, image);
  const std::byte* data = first.bytes().data();
  FrameBuffer second(std::move(first));
  EXPECT_EQ(second.bytes().data(), data);
  EXPECT_EQ(second.size(), 3 * FRAME_SIZE);
  EXPECT_EQ(first.size(), 0u);  // NOLINT(bugprone-use-after-move): the moved-from state
  first = std::move(second);
  EXPECT_EQ(first.bytes().data(), data);
}

// frame_tile keeps no state: threads framing one image at once all get the same frames.
// Run under ThreadSanitizer as well (the tsan preset).
TEST(FrameTile, ThreadsFramingOneImageAgree) {
  for (std::size_t length : {std::size_t{70'000}, MAPPED + 1}) {
    SCOPED_TRACE(length);
    const std::vector<std::byte> image = random_image(length, 7);
    constexpr int THREADS = 8;
    constexpr int ROUNDS = 3;
    std::vector<std::vector<std::vector<std::byte>>> results(THREADS);
    {
      std::vector<std::jthread> threads;
      threads.reserve(THREADS);
      for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&image, &out = results[static_cast<std::size_t>(t)]] {
          for (int round = 0; round < ROUNDS; ++round) {
            std::expected<FrameBuffer, DriverError> framed = frame_tile(17, image);
            if (!framed) return;
            out.emplace_back(framed->bytes().begin(), framed->bytes().end());
          }
        });
      }
    }
    std::expected<FrameBuffer, DriverError> reference = frame_tile(17, image);
    ASSERT_TRUE(reference.has_value());
    expect_matches_model(*reference, 17, image);
    const std::vector<std::byte> expected(reference->bytes().begin(), reference->bytes().end());
    for (const auto& rounds : results) {
      ASSERT_EQ(rounds.size(), std::size_t{ROUNDS});
      for (const auto& framed : rounds) EXPECT_TRUE(framed == expected);
    }
  }
}

}  // namespace
