#include "xaru_errors_testing/allocation_log.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace xaru_errors_testing {
namespace {

// The log that the calling thread records into, if any. Plain thread-local storage: reading
// it allocates nothing, so the allocation functions may use it.
thread_local AllocationLog* active_log = nullptr;

// Every block carries a header in front of it that holds the size asked for, so that an
// unsized delete can log the size too. The header is as large as the block's alignment, so
// the address handed out keeps that alignment.
constexpr std::size_t DEFAULT_ALIGNMENT = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
static_assert(DEFAULT_ALIGNMENT >= sizeof(std::size_t));

void* allocate(std::size_t size, std::size_t alignment) noexcept {
  if (size > SIZE_MAX - 2 * alignment) return nullptr;
  // aligned_alloc wants a multiple of the alignment.
  const std::size_t total = (size + alignment + alignment - 1) / alignment * alignment;
  auto* base = static_cast<unsigned char*>(
      alignment <= DEFAULT_ALIGNMENT ? std::malloc(total) : std::aligned_alloc(alignment, total));
  if (base == nullptr) return nullptr;
  unsigned char* block = base + alignment;
  std::memcpy(block - sizeof(std::size_t), &size, sizeof(std::size_t));
  if (active_log != nullptr) active_log->note_allocation(Block{block, size});
  return block;
}

void release(void* pointer, std::size_t alignment) noexcept {
  if (pointer == nullptr) return;
  auto* block = static_cast<unsigned char*>(pointer);
  std::size_t size = 0;
  std::memcpy(&size, block - sizeof(std::size_t), sizeof(std::size_t));
  if (active_log != nullptr) active_log->note_free(Block{block, size});
  std::free(block - alignment);
}

std::size_t aligned(std::align_val_t alignment) {
  return std::max(static_cast<std::size_t>(alignment), DEFAULT_ALIGNMENT);
}

void* allocate_or_throw(std::size_t size, std::size_t alignment) {
  void* block = allocate(size, alignment);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Block& block) {
  return out << "{" << block.address << ", " << block.size << " bytes}";
}

void AllocationLog::start() { active_log = this; }

void AllocationLog::stop() {
  if (active_log == this) active_log = nullptr;
}

void AllocationLog::note_allocation(Block block) {
  if (allocation_count_ == CAPACITY) {
    overflowed_ = true;
    return;
  }
  allocations_[allocation_count_++] = block;
}

void AllocationLog::note_free(Block block) {
  if (free_count_ == CAPACITY) {
    overflowed_ = true;
    return;
  }
  frees_[free_count_++] = block;
}

std::vector<Block> AllocationLog::allocations() const {
  return {allocations_.begin(),
          allocations_.begin() + static_cast<std::ptrdiff_t>(allocation_count_)};
}

std::vector<Block> AllocationLog::frees() const {
  return {frees_.begin(), frees_.begin() + static_cast<std::ptrdiff_t>(free_count_)};
}

std::vector<Block> AllocationLog::still_allocated() const {
  std::vector<Block> live = allocations();
  for (const Block& freed : frees()) {
    // An address may be handed out again after a free: take back its latest allocation.
    auto it = std::ranges::find(live.rbegin(), live.rend(), freed);
    if (it != live.rend()) live.erase(std::next(it).base());
  }
  return live;
}

}  // namespace xaru_errors_testing

// The replaced global allocation functions: every form, so that nothing in the program
// reaches the library's own.
namespace {

using xaru_errors_testing::aligned;
using xaru_errors_testing::allocate;
using xaru_errors_testing::allocate_or_throw;
using xaru_errors_testing::DEFAULT_ALIGNMENT;
using xaru_errors_testing::release;

}  // namespace

void* operator new(std::size_t size) { return allocate_or_throw(size, DEFAULT_ALIGNMENT); }
void* operator new[](std::size_t size) { return allocate_or_throw(size, DEFAULT_ALIGNMENT); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size, DEFAULT_ALIGNMENT);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size, DEFAULT_ALIGNMENT);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocate_or_throw(size, aligned(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocate_or_throw(size, aligned(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate(size, aligned(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate(size, aligned(alignment));
}

void operator delete(void* block) noexcept { release(block, DEFAULT_ALIGNMENT); }
void operator delete[](void* block) noexcept { release(block, DEFAULT_ALIGNMENT); }
void operator delete(void* block, std::size_t) noexcept { release(block, DEFAULT_ALIGNMENT); }
void operator delete[](void* block, std::size_t) noexcept { release(block, DEFAULT_ALIGNMENT); }
void operator delete(void* block, const std::nothrow_t&) noexcept {
  release(block, DEFAULT_ALIGNMENT);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  release(block, DEFAULT_ALIGNMENT);
}
void operator delete(void* block, std::align_val_t alignment) noexcept {
  release(block, aligned(alignment));
}
void operator delete[](void* block, std::align_val_t alignment) noexcept {
  release(block, aligned(alignment));
}
void operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept {
  release(block, aligned(alignment));
}
void operator delete[](void* block, std::size_t, std::align_val_t alignment) noexcept {
  release(block, aligned(alignment));
}
void operator delete(void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  release(block, aligned(alignment));
}
void operator delete[](void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  release(block, aligned(alignment));
}
