#include "xaru_runtime/zeroed_buffer.hpp"

#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

#include "xaru_runtime/allocation_failure.hpp"

namespace xaru_runtime {
namespace {

// Allocation and release both decide by the size alone, so they always agree.
bool is_mapped(std::size_t size) { return size >= ZeroedBuffer::HUGE_PAGE_SIZE; }

std::uintptr_t round_up(std::uintptr_t value, std::uintptr_t alignment) {
  return (value + alignment - 1) & ~(alignment - 1);
}

// Maps `size` bytes starting on a huge-page boundary: reserves a huge page more than
// needed, then returns the unaligned head and the tail past the last page of the buffer.
std::byte* map_huge_page_aligned(std::size_t size) {
  std::size_t reserved = 0;
  if (__builtin_add_overflow(size, ZeroedBuffer::HUGE_PAGE_SIZE, &reserved)) {
    report_allocation_failure(size);
  }
  void* mapping =
      mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) report_allocation_failure(size);

  const auto start = reinterpret_cast<std::uintptr_t>(mapping);
  const std::uintptr_t end = start + reserved;
  const std::uintptr_t aligned = round_up(start, ZeroedBuffer::HUGE_PAGE_SIZE);
  const std::uintptr_t used_end =
      aligned + round_up(size, static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)));
  auto* const base = static_cast<std::byte*>(mapping);
  std::byte* const buffer = base + (aligned - start);
  if (aligned != start) munmap(mapping, aligned - start);
  if (used_end != end) munmap(base + (used_end - start), end - used_end);

  // Only advice: without transparent huge pages the buffer is the same, in small pages.
  madvise(buffer, size, MADV_HUGEPAGE);
  return buffer;
}

}  // namespace

ZeroedBuffer::ZeroedBuffer(std::size_t size) : size_(size) {
  if (size == 0) return;
  if (is_mapped(size)) {
    data_ = map_huge_page_aligned(size);
  } else {
    data_ = static_cast<std::byte*>(std::calloc(size, 1));
    if (data_ == nullptr) report_allocation_failure(size);
  }
}

void ZeroedBuffer::free_memory(std::byte* data, std::size_t size) noexcept {
  if (is_mapped(size)) {
    munmap(data, size);
  } else {
    std::free(data);
  }
}

}  // namespace xaru_runtime
