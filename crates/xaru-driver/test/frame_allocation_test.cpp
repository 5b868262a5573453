// The allocations of frame_tile, counted and refused. This program is linked with
// -Wl,--wrap=calloc,--wrap=malloc,--wrap=mmap, so the project's own calls of those
// functions come to the __wrap_ functions below; the global operator new is replaced too.
// Only calls made on a thread inside an AllocationWatch are counted or refused, so the test
// framework's own allocations pass untouched.

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <sys/mman.h>

#include <gtest/gtest.h>

#include "xaru_driver/detail/frame_writer.hpp"
#include "xaru_driver/frame.hpp"
#include "xaru_runtime/zeroed_buffer.hpp"

// The names that the linker's --wrap gives the wrapped functions and their originals.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_malloc(std::size_t size);
void* __real_mmap(void* address, std::size_t length, int protection, int flags, int fd,
                  off_t offset);
void* __wrap_calloc(std::size_t count, std::size_t size);
void* __wrap_malloc(std::size_t size);
void* __wrap_mmap(void* address, std::size_t length, int protection, int flags, int fd,
                  off_t offset);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

struct Allocations {
  int calloc_calls = 0;
  std::size_t calloc_bytes = 0;
  int malloc_calls = 0;
  int mmap_calls = 0;
  std::size_t mmap_length = 0;
  int new_calls = 0;

  [[nodiscard]] int total() const { return calloc_calls + malloc_calls + mmap_calls + new_calls; }
};

thread_local Allocations* watched = nullptr;
thread_local bool refusing = false;

// Counts the allocations of this thread while it lives; with `refuse`, also makes every
// calloc, malloc and mmap fail.
class AllocationWatch {
 public:
  explicit AllocationWatch(Allocations& into, bool refuse = false) {
    watched = &into;
    refusing = refuse;
  }
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;
  ~AllocationWatch() {
    watched = nullptr;
    refusing = false;
  }
};

}  // namespace

extern "C" void* __wrap_calloc(std::size_t count, std::size_t size) {
  if (watched != nullptr) {
    ++watched->calloc_calls;
    watched->calloc_bytes += count * size;
  }
  return refusing ? nullptr : __real_calloc(count, size);
}

extern "C" void* __wrap_malloc(std::size_t size) {
  if (watched != nullptr) ++watched->malloc_calls;
  return refusing ? nullptr : __real_malloc(size);
}

extern "C" void* __wrap_mmap(void* address, std::size_t length, int protection, int flags, int fd,
                             off_t offset) {
  if (watched != nullptr) {
    ++watched->mmap_calls;
    watched->mmap_length += length;
  }
  if (refusing) {
    errno = ENOMEM;
    return MAP_FAILED;
  }
  return __real_mmap(address, length, protection, flags, fd, offset);
}

void* operator new(std::size_t size) {
  if (watched != nullptr) ++watched->new_calls;
  if (void* memory = __real_malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// Out of line: inlined into a caller, these let g++ see free() on a pointer from the
// operator new above and warn (-Wmismatched-new-delete) about a pair that does match.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using xaru_driver::DriverError;
using xaru_driver::FRAME_SIZE;
using xaru_driver::frame_tile;
using xaru_driver::FrameBuffer;

constexpr std::size_t MAPPED = xaru_runtime::ZeroedBuffer::HUGE_PAGE_SIZE;

struct Case {
  const char* name;
  std::size_t image_length;
  std::size_t framed_length;
};

// The buffer is calloc memory below 2 MiB and a mapping from there on; both kinds.
constexpr Case CASES[] = {
    {"one frame", 1, 1 * FRAME_SIZE},
    {"two frames", 993, 2 * FRAME_SIZE},
    {"1 MiB", std::size_t{1} << 20, 1058 * FRAME_SIZE},
    {"mapped", MAPPED + 1, 2115 * FRAME_SIZE},
};

TEST(FrameTileAllocation, OneZeroingAllocationOfTheFinalLength) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    const std::vector<std::byte> image(c.image_length, std::byte{0x5A});
    Allocations allocations;
    std::expected<FrameBuffer, DriverError> framed = [&] {
      AllocationWatch watch(allocations);
      return frame_tile(17, image);
    }();
    ASSERT_TRUE(framed.has_value());
    EXPECT_EQ(framed->size(), c.framed_length);
    EXPECT_EQ(allocations.total(), 1);
    if (c.framed_length < MAPPED) {
      EXPECT_EQ(allocations.calloc_calls, 1);
      EXPECT_EQ(allocations.calloc_bytes, c.framed_length);
    } else {
      EXPECT_EQ(allocations.mmap_calls, 1);
      EXPECT_GE(allocations.mmap_length, c.framed_length);
    }
  }
}

// Writing the frames allocates nothing, whichever way they are stored, also a way that
// frame_tile does not take on this CPU: the buffer is the call's one allocation.
TEST(FrameTileAllocation, NoWayOfStoringTheFramesAllocates) {
  using xaru_driver::detail::FrameStores;
  for (const FrameStores stores :
       {FrameStores::Portable, FrameStores::Vector, FrameStores::Streaming}) {
    for (const Case& c : CASES) {
      SCOPED_TRACE(std::string(c.name) + ", way " + std::to_string(static_cast<int>(stores)));
      const std::vector<std::byte> image(c.image_length, std::byte{0x5A});
      xaru_runtime::ZeroedBuffer output(c.framed_length);
      Allocations allocations;
      {
        AllocationWatch watch(allocations);
        xaru_driver::detail::write_frames(output.bytes(), 17, image, stores);
      }
      EXPECT_EQ(allocations.total(), 0);
    }
  }
}

// Nothing but the error's message text: no buffer is made for an empty image.
TEST(FrameTileAllocation, EmptyImageMakesNoBuffer) {
  Allocations allocations;
  std::expected<FrameBuffer, DriverError> framed = [&] {
    AllocationWatch watch(allocations);
    return frame_tile(17, {});
  }();
  ASSERT_FALSE(framed.has_value());
  EXPECT_EQ(allocations.calloc_calls + allocations.malloc_calls + allocations.mmap_calls, 0);
  EXPECT_LE(allocations.new_calls, 1);
}

TEST(FrameTileAllocationDeathTest, RefusedBufferEndsTheProcessWithTheReport) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    const std::vector<std::byte> image(c.image_length, std::byte{0x5A});
    const std::string report =
        "^memory allocation of " + std::to_string(c.framed_length) + " bytes failed\n$";
    EXPECT_EXIT(
        {
          Allocations allocations;
          AllocationWatch watch(allocations, /*refuse=*/true);
          (void)frame_tile(17, image);
        },
        testing::KilledBySignal(SIGABRT), report);
  }
}

}  // namespace
