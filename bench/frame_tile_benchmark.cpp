// Measures frame_tile beside four references on the same image, and ends with the table of
// throughput ratios (see ratio_reporter.hpp):
//   (a)  calloc_memcpy     calloc of the output's length and one memcpy of the image into it:
//                          what a user would write to copy into fresh memory;
//   (a') zeroed_memcpy     the same zeroing allocation that frame_tile's buffer takes at that
//                          length (xaru_runtime::ZeroedBuffer: calloc below 2 MiB, a
//                          huge-page mapping from there on) and one memcpy: it differs from
//                          frame_tile only in the framing, so it is the floor for framing;
//   (b)  memcpy_touched    one memcpy into memory touched before: the limit that memory
//                          bandwidth sets, with no allocation and no first touch;
//   (c)  frame_per_vector  each frame built in a vector of its own and appended to the output.
// Throughput counts image bytes per second of wall time, the release of the output included.
//
// Unless told otherwise, the program runs 5 repetitions of each benchmark in random order,
// mixing benchmarks and sizes (--benchmark_enable_random_interleaving), so that no benchmark
// always runs first at a size and pays for the machine's first touch of new memory, and no
// reference runs in a block of its own. Each repetition starts with one untimed iteration,
// the small sizes warm up for 0.2 s besides, and the large sizes run a fixed number of
// iterations per repetition, so that one slow first touch does not decide a repetition.
// Flags given on the command line override these defaults:
//
//   xaru_frame_tile_benchmark
//   xaru_frame_tile_benchmark --benchmark_repetitions=9 --benchmark_filter=/65536
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "frame_per_vector.hpp"
#include "ratio_reporter.hpp"
#include "xaru_driver/frame.hpp"
#include "xaru_runtime/zeroed_buffer.hpp"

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

// Runs `once` (one iteration's work, true while it succeeds) as the benchmark's loop, and
// once before it, untimed: each repetition then starts on memory and code that the same
// work has just used, also where the library's timed warm-up cannot run (it cannot be
// combined with a fixed number of iterations). Counts the image bytes as processed.
template <typename Once>
void run_timed(benchmark::State& state, std::span<const std::byte> image, Once once) {
  if (!once()) {
    state.SkipWithError("the benchmark's operation failed");
    return;
  }
  for (auto _ : state) {
    if (!once()) {
      state.SkipWithError("the benchmark's operation failed");
      break;
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(image.size()));
}

void frame_tile(benchmark::State& state) {
  const std::span<const std::byte> image = image_of(state);
  run_timed(state, image, [image] {
    auto framed = xaru_driver::frame_tile(TILE, image);
    if (!framed) return false;
    benchmark::DoNotOptimize(framed->bytes().data());
    return true;
  });
}

void calloc_memcpy(benchmark::State& state) {
  const std::span<const std::byte> image = image_of(state);
  const std::size_t length = framed_length(image.size());
  run_timed(state, image, [image, length] {
    void* output = std::calloc(length, 1);
    if (output == nullptr) return false;
    std::memcpy(output, image.data(), image.size());
    benchmark::DoNotOptimize(output);
    std::free(output);
    return true;
  });
}

void zeroed_memcpy(benchmark::State& state) {
  const std::span<const std::byte> image = image_of(state);
  const std::size_t length = framed_length(image.size());
  run_timed(state, image, [image, length] {
    xaru_runtime::ZeroedBuffer output(length);
    std::memcpy(output.bytes().data(), image.data(), image.size());
    benchmark::DoNotOptimize(output.bytes().data());
    return true;
  });
}

void memcpy_touched(benchmark::State& state) {
  const std::span<const std::byte> image = image_of(state);
  const PageMemory output = allocate_pages(image.size());
  std::memset(output.get(), 1, image.size());
  run_timed(state, image, [image, &output] {
    std::memcpy(output.get(), image.data(), image.size());
    benchmark::DoNotOptimize(output.get());
    return true;
  });
}

void frame_per_vector(benchmark::State& state) {
  const std::span<const std::byte> image = image_of(state);
  // The comparison is only fair if both produce the same frames; checked once per size.
  static std::set<std::size_t> checked;
  if (checked.insert(image.size()).second) {
    const std::vector<std::byte> framed = xaru_bench::frame_per_vector(TILE, image);
    const auto reference = xaru_driver::frame_tile(TILE, image);
    if (!reference || !std::ranges::equal(framed, reference->bytes())) {
      state.SkipWithError("frame_per_vector and frame_tile disagree");
      return;
    }
  }
  run_timed(state, image, [image] {
    std::vector<std::byte> framed = xaru_bench::frame_per_vector(TILE, image);
    benchmark::DoNotOptimize(framed.data());
    return true;
  });
}

// Iterations per repetition of the sizes whose single iteration takes tens of milliseconds
// or more: enough that the first touch of new memory in one of them does not decide the
// repetition's figure. Smaller sizes run as many iterations as fill the library's minimum
// time.
benchmark::IterationCount iterations_for(std::int64_t size) {
  if (size >= (std::int64_t{1} << 30)) return 8;
  if (size >= (std::int64_t{64} << 20)) return 32;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The defaults first, so that the same flags given on the command line override them.
  std::vector<char*> arguments = {argv[0]};
  std::string repetitions = "--benchmark_repetitions=5";
  std::string interleaving = "--benchmark_enable_random_interleaving=true";
  std::string aggregates = "--benchmark_display_aggregates_only=true";
  arguments.insert(arguments.end(), {repetitions.data(), interleaving.data(), aggregates.data()});
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  arguments.push_back(nullptr);
  int count = static_cast<int>(arguments.size() - 1);
  const benchmark::ConsoleReporter::OutputOptions options =
      xaru_bench::console_options(count, arguments.data());

  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;

  for (std::int64_t size : {std::int64_t{993}, std::int64_t{64} << 10, std::int64_t{1} << 20,
                            std::int64_t{64} << 20, std::int64_t{1} << 30}) {
    for (auto [name, function] :
         {std::pair{"frame_tile", &frame_tile}, std::pair{"calloc_memcpy", &calloc_memcpy},
          std::pair{"zeroed_memcpy", &zeroed_memcpy}, std::pair{"memcpy_touched", &memcpy_touched},
          std::pair{"frame_per_vector", &frame_per_vector}}) {
      benchmark::internal::Benchmark* benchmark = benchmark::RegisterBenchmark(name, function)
                                                      ->Arg(size)
                                                      ->UseRealTime()
                                                      ->Unit(benchmark::kMicrosecond);
      if (const benchmark::IterationCount iterations = iterations_for(size); iterations != 0) {
        benchmark->Iterations(iterations);
      } else {
        benchmark->MinWarmUpTime(0.2);
      }
      xaru_bench::add_spread_statistics(benchmark);
    }
  }

  xaru_bench::RatioReporter reporter(
      options, "frame_tile",
      {{"(a)", "calloc_memcpy", "calloc of the output's length + one memcpy of the image"},
       {"(a')", "zeroed_memcpy",
        "frame_tile's own zeroing allocation (ZeroedBuffer) + one memcpy: the floor"},
       {"(b)", "memcpy_touched", "one memcpy into memory touched before: bandwidth"},
       {"(c)", "frame_per_vector", "each frame in a vector of its own, then appended"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
