#include "xaru_runtime/zeroed_buffer.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using xaru_runtime::ZeroedBuffer;

constexpr std::size_t HUGE = ZeroedBuffer::HUGE_PAGE_SIZE;

// True while some mapping of this process covers the page at `address`.
bool is_mapped(const void* address) {
  auto page = reinterpret_cast<std::uintptr_t>(address) & ~std::uintptr_t{4095};
  // NOLINTNEXTLINE(performance-no-int-to-ptr): msync takes the page's address, rounded down
  return msync(reinterpret_cast<void*>(page), 1, MS_ASYNC) == 0 || errno != ENOMEM;
}

// The VmFlags line of the mapping that holds `address`, from /proc/self/smaps.
std::optional<std::string> mapping_flags(const void* address) {
  const auto target = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    char dash = 0;
    std::istringstream fields(line);
    if (fields >> std::hex >> start >> dash >> end && dash == '-') {
      inside = start <= target && target < end;
    } else if (inside && line.starts_with("VmFlags:")) {
      return line + " ";
    }
  }
  return std::nullopt;
}

// Sizes around the switch from calloc to a mapping, and one past several huge pages.
TEST(ZeroedBuffer, StartsZeroAndIsWritableToTheLastByte) {
  for (std::size_t size : {std::size_t{1}, std::size_t{4095}, std::size_t{4097}, HUGE - 1, HUGE,
                           HUGE + 1, 3 * HUGE + 12345}) {
    SCOPED_TRACE(size);
    ZeroedBuffer buffer(size);
    ASSERT_EQ(buffer.size(), size);
    ASSERT_EQ(buffer.bytes().size(), size);
    EXPECT_TRUE(std::ranges::all_of(buffer.bytes(), [](std::byte b) { return b == std::byte{0}; }));
    std::ranges::fill(buffer.bytes(), std::byte{0xA5});
    EXPECT_EQ(buffer.bytes().back(), std::byte{0xA5});
  }
}

// Nothing is allocated for it: the buffer has no memory at all, not an empty block.
TEST(ZeroedBuffer, ZeroSizeHoldsNothing) {
  ZeroedBuffer buffer(0);
  EXPECT_EQ(buffer.size(), 0u);
  EXPECT_TRUE(buffer.bytes().empty());
  EXPECT_EQ(buffer.bytes().data(), nullptr);
}

// From HUGE_PAGE_SIZE on, exactly, a buffer is mapped for huge pages: it starts on a
// huge-page boundary and its mapping carries the advice. Below, it is calloc memory, which
// nothing advises.
TEST(ZeroedBuffer, MapsForHugePagesFromHugePageSizeOn) {
  if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage")) {
    GTEST_SKIP() << "kernel without transparent huge pages";
  }
  struct Case {
    std::size_t size;
    bool mapped;
  };
  const Case cases[] = {{HUGE - 1, false}, {HUGE, true}, {HUGE + 1, true}, {2 * HUGE + 100, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    ZeroedBuffer buffer(c.size);
    const std::optional<std::string> flags = mapping_flags(buffer.bytes().data());
    ASSERT_TRUE(flags.has_value());
    EXPECT_EQ(flags->find(" hg ") != std::string::npos, c.mapped) << *flags;
    if (c.mapped) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.bytes().data()) % HUGE, 0u);
    }
  }
}

TEST(ZeroedBuffer, MoveHandsOverTheBytesAndEmptiesTheSource) {
  for (std::size_t size : {std::size_t{100}, 2 * HUGE}) {
    SCOPED_TRACE(size);
    ZeroedBuffer source(size);
    source.bytes()[0] = std::byte{7};
    const std::byte* data = source.bytes().data();

    ZeroedBuffer moved(std::move(source));
    EXPECT_EQ(moved.bytes().data(), data);
    EXPECT_EQ(moved.size(), size);
    EXPECT_EQ(moved.bytes()[0], std::byte{7});
    EXPECT_EQ(source.size(), 0u);  // NOLINT(bugprone-use-after-move): the moved-from state
    EXPECT_TRUE(source.bytes().empty());

    ZeroedBuffer assigned(1);
    assigned = std::move(moved);
    EXPECT_EQ(assigned.bytes().data(), data);
    EXPECT_EQ(moved.size(), 0u);  // NOLINT(bugprone-use-after-move)
  }
}

// The extra huge page reserved to align a mapped buffer is given back. For a whole number
// of pages some of it always lies just past the buffer's end, so that page is unmapped.
TEST(ZeroedBuffer, MappedBufferGivesBackItsAlignmentReserve) {
  for (std::size_t size : {2 * HUGE, 3 * HUGE + std::size_t{3} * 4096}) {
    SCOPED_TRACE(size);
    ZeroedBuffer buffer(size);
    EXPECT_TRUE(is_mapped(buffer.bytes().data() + size - 1));
    EXPECT_FALSE(is_mapped(buffer.bytes().data() + size));
  }
}

// The text of /proc/self/maps, read into `into`, whose capacity must hold it: the reading
// allocates nothing, so it cannot itself change the mappings it reads.
void read_mappings(std::string& into) {
  into.clear();
  const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::array<char, 4096> chunk{};
  ssize_t got = 0;
  while ((got = read(fd, chunk.data(), chunk.size())) > 0) {
    ASSERT_LE(into.size() + static_cast<std::size_t>(got), into.capacity());
    into.append(chunk.data(), static_cast<std::size_t>(got));
  }
  close(fd);
}

// The lines of a /proc/self/maps text whose range overlaps [low, high).
std::vector<std::string> mappings_overlapping(const std::string& maps, std::uintptr_t low,
                                              std::uintptr_t high) {
  std::vector<std::string> lines;
  std::istringstream text(maps);
  std::string line;
  while (std::getline(text, line)) {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    char dash = 0;
    std::istringstream fields(line);
    if (fields >> std::hex >> start >> dash >> end && start < high && low < end) {
      lines.push_back(line);
    }
  }
  return lines;
}

// A mapped buffer, released, leaves the process's mappings as they were: nothing of the
// huge page reserved for alignment stays behind, before or after the buffer, also when the
// size is not a whole number of pages.
TEST(ZeroedBuffer, ReleaseLeavesMappingsAsTheyWere) {
  std::string before;
  std::string after;
  before.reserve(std::size_t{1} << 20);
  after.reserve(std::size_t{1} << 20);
  for (std::size_t size : {HUGE, 3 * HUGE + 12345}) {
    SCOPED_TRACE(size);
    read_mappings(before);
    std::uintptr_t data = 0;
    {
      ZeroedBuffer buffer(size);
      data = reinterpret_cast<std::uintptr_t>(buffer.bytes().data());
    }
    read_mappings(after);
    // The reservation lay within a huge page of the buffer on either side.
    const std::uintptr_t low = data - HUGE;
    const std::uintptr_t high = data + size + 2 * HUGE;
    EXPECT_EQ(mappings_overlapping(after, low, high), mappings_overlapping(before, low, high));
  }
}

// A size that cannot be mapped, or whose alignment reserve does not even fit a size, ends
// the process with the allocation-failure report that names the size asked for.
TEST(ZeroedBufferDeathTest, RefusedMappingEndsTheProcessWithTheReport) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (std::size_t size : {std::size_t{1} << 62, std::numeric_limits<std::size_t>::max() - HUGE + 1,
                           std::numeric_limits<std::size_t>::max()}) {
    SCOPED_TRACE(size);
    EXPECT_EXIT((void)ZeroedBuffer(size), testing::KilledBySignal(SIGABRT),
                "^memory allocation of " + std::to_string(size) + " bytes failed\n$");
  }
}

// A mapped buffer is unmapped when replaced and when it goes out of scope; a leaked mapping
// would not show under the leak checker, which sees only the C heap.
TEST(ZeroedBuffer, MappedBufferIsReturnedToTheSystem) {
  const void* replaced = nullptr;
  const void* dropped = nullptr;
  {
    ZeroedBuffer buffer(2 * HUGE);
    replaced = buffer.bytes().data();
    ASSERT_TRUE(is_mapped(replaced));
    buffer = ZeroedBuffer(2 * HUGE);
    EXPECT_FALSE(is_mapped(replaced));
    dropped = buffer.bytes().data();
    ASSERT_TRUE(is_mapped(dropped));
  }
  EXPECT_FALSE(is_mapped(dropped));
}

}  // namespace
