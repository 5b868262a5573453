#include "xaru_runtime/zeroed_buffer.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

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

TEST(ZeroedBuffer, ZeroSizeHoldsNothing) {
  ZeroedBuffer buffer(0);
  EXPECT_EQ(buffer.size(), 0u);
  EXPECT_TRUE(buffer.bytes().empty());
}

// Huge pages need a huge-page-aligned start and the advice on the mapping itself.
TEST(ZeroedBuffer, LargeBufferIsAlignedAndAdvisedForHugePages) {
  if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage")) {
    GTEST_SKIP() << "kernel without transparent huge pages";
  }
  ZeroedBuffer buffer(2 * HUGE + 100);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.bytes().data()) % HUGE, 0u);
  std::optional<std::string> flags = mapping_flags(buffer.bytes().data());
  ASSERT_TRUE(flags.has_value());
  EXPECT_NE(flags->find(" hg "), std::string::npos) << *flags;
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
