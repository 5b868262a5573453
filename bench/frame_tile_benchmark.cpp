// Measures frame_tile beside three references on the same image, and ends with the table
// of throughput ratios (see ratio_reporter.hpp):
//   calloc_memcpy     one zeroing allocation of the output's length and one memcpy of the
//                     image into it: the floor for framing into fresh memory;
//   memcpy_touched    one memcpy of the image into a buffer touched before: the limit that
//                     memory bandwidth sets;
//   frame_per_vector  each frame built in a vector of its own and appended to the output.
// Throughput counts image bytes per second of wall time, the release of the output included.
// Each benchmark warms up first: a virtual machine's first touch of memory costs far more
// than any later one.
//
//   xaru_frame_tile_benchmark --benchmark_repetitions=5 --benchmark_display_aggregates_only=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "frame_per_vector.hpp"
#include "ratio_reporter.hpp"
#include "xaru_driver/frame.hpp"

namespace {

using xaru_driver::FRAME_PAYLOAD_SIZE;
using xaru_driver::FRAME_SIZE;

constexpr std::uint32_t TILE = 17;

// Page-aligned memory, released with free.
struct FreeMemory {
  void operator()(std::byte* memory) const { std::free(memory); }
};
using PageMemory = std::unique_ptr<std::byte[], FreeMemory>;

PageMemory allocate_pages(std::size_t bytes) {
  constexpr std::size_t PAGE = 4096;
  const std::size_t rounded = (bytes + PAGE - 1) / PAGE * PAGE;
  auto* memory = static_cast<std::byte*>(std::aligned_alloc(PAGE, rounded));
  if (memory == nullptr) std::abort();
  return PageMemory(memory);
}

// The image starts half a page into its memory. glibc's memcpy copies large blocks with
// `rep movsb`, which AMD Zen runs over ten times slower when the destination lies less than
// 64 bytes past the source modulo 4 KiB. calloc's large blocks start 16 bytes into a page,
// so a page-aligned image would slow the references down, not frame_tile (whose copies of
// at most 992 bytes never take that path).
constexpr std::size_t IMAGE_OFFSET = 2048;

// Images are made on first use and kept for the run, so every benchmark of one size reads
// the same bytes, already in memory.
std::span<const std::byte> image_of(const benchmark::State& state) {
  static std::map<std::size_t, PageMemory> images;
  const auto size = static_cast<std::size_t>(state.range(0));
  PageMemory& memory = images[size];
  if (memory == nullptr) {
    memory = allocate_pages(IMAGE_OFFSET + size);
    for (std::size_t i = 0; i < size; ++i) {
      memory[IMAGE_OFFSET + i] = static_cast<std::byte>(i * 131 + 7);
    }
  }
  return {memory.get() + IMAGE_OFFSET, size};
}

std::size_t framed_length(std::size_t image_size) {
  return (image_size + FRAME_PAYLOAD_SIZE - 1) / FRAME_PAYLOAD_SIZE * FRAME_SIZE;
}

void count_image_bytes(benchmark::State& state, std::span<const std::byte> image) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(image.size()));
}

void frame_tile(benchmark::State& state) {
  const std::span<const std::byte> image = image_of(state);
  for (auto _ : state) {
    auto framed = xaru_driver::frame_tile(TILE, image);
    if (!framed) {
      state.SkipWithError("frame_tile failed");
      break;
    }
    benchmark::DoNotOptimize(framed->bytes().data());
    benchmark::ClobberMemory();
  }
  count_image_bytes(state, image);
}

void calloc_memcpy(benchmark::State& state) {
  const std::span<const std::byte> image = image_of(state);
  const std::size_t length = framed_length(image.size());
  for (auto _ : state) {
    void* output = std::calloc(length, 1);
    if (output == nullptr) {
      state.SkipWithError("calloc failed");
      break;
    }
    std::memcpy(output, image.data(), image.size());
    benchmark::DoNotOptimize(output);
    benchmark::ClobberMemory();
    std::free(output);
  }
  count_image_bytes(state, image);
}

void memcpy_touched(benchmark::State& state) {
  const std::span<const std::byte> image = image_of(state);
  const PageMemory output = allocate_pages(image.size());
  std::memset(output.get(), 1, image.size());
  for (auto _ : state) {
    std::memcpy(output.get(), image.data(), image.size());
    benchmark::DoNotOptimize(output.get());
    benchmark::ClobberMemory();
  }
  count_image_bytes(state, image);
}

void frame_per_vector(benchmark::State& state) {
  const std::span<const std::byte> image = image_of(state);
  for (auto _ : state) {
    std::vector<std::byte> framed = xaru_bench::frame_per_vector(TILE, image);
    benchmark::DoNotOptimize(framed.data());
    benchmark::ClobberMemory();
  }
  count_image_bytes(state, image);
  // The comparison is only fair if both produce the same frames.
  const std::vector<std::byte> framed = xaru_bench::frame_per_vector(TILE, image);
  const auto reference = xaru_driver::frame_tile(TILE, image);
  if (!reference || !std::ranges::equal(framed, reference->bytes())) {
    state.SkipWithError("frame_per_vector and frame_tile disagree");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  // One size after the other, so that the runs compared in a row are close in time.
  for (std::int64_t size : {std::int64_t{993}, std::int64_t{64} << 10, std::int64_t{1} << 20,
                            std::int64_t{64} << 20, std::int64_t{1} << 30}) {
    for (auto [name, function] : {std::pair{"frame_tile", &frame_tile},
                                  std::pair{"calloc_memcpy", &calloc_memcpy},
                                  std::pair{"memcpy_touched", &memcpy_touched},
                                  std::pair{"frame_per_vector", &frame_per_vector}}) {
      benchmark::RegisterBenchmark(name, function)
          ->Arg(size)
          ->UseRealTime()
          ->MinWarmUpTime(0.2)
          ->Unit(benchmark::kMicrosecond);
    }
  }

  xaru_bench::RatioReporter reporter(
      "frame_tile", {"calloc_memcpy", "memcpy_touched", "frame_per_vector"});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
