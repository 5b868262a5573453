// Replaces the global allocation functions so that a failed operator new of any form is
// reported with the bytes requested and ends the process (see allocation_failure.hpp),
// instead of throwing std::bad_alloc. A new-handler that the program installs is still
// called first, as the standard asks; the nothrow forms keep their contract and return
// null. Memory comes from malloc and posix_memalign, so every delete form frees it.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "xaru_runtime/allocation_failure.hpp"

namespace {

// Standard operator new must return a distinct pointer even for zero bytes.
std::size_t at_least_one(std::size_t bytes) { return bytes == 0 ? 1 : bytes; }

void* try_allocate(std::size_t bytes) noexcept { return std::malloc(at_least_one(bytes)); }

void* try_allocate(std::size_t bytes, std::align_val_t alignment) noexcept {
  // posix_memalign takes no alignment below that of a pointer.
  const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
  void* memory = nullptr;
  if (posix_memalign(&memory, align, at_least_one(bytes)) != 0) return nullptr;
  return memory;
}

template <typename... Alignment>
void* allocate_or_report(std::size_t bytes, Alignment... alignment) {
  for (;;) {
    if (void* memory = try_allocate(bytes, alignment...)) return memory;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) xaru_runtime::report_allocation_failure(bytes);
    handler();
  }
}

template <typename... Alignment>
void* allocate_or_null(std::size_t bytes, Alignment... alignment) noexcept {
  try {
    for (;;) {
      if (void* memory = try_allocate(bytes, alignment...)) return memory;
      const std::new_handler handler = std::get_new_handler();
      if (handler == nullptr) return nullptr;
      handler();
    }
  } catch (const std::bad_alloc&) {
    return nullptr;  // a new-handler gave up
  }
}

}  // namespace

void* operator new(std::size_t bytes) { return allocate_or_report(bytes); }
void* operator new[](std::size_t bytes) { return allocate_or_report(bytes); }
void* operator new(std::size_t bytes, std::align_val_t alignment) {
  return allocate_or_report(bytes, alignment);
}
void* operator new[](std::size_t bytes, std::align_val_t alignment) {
  return allocate_or_report(bytes, alignment);
}

void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  return allocate_or_null(bytes);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  return allocate_or_null(bytes);
}
void* operator new(std::size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate_or_null(bytes, alignment);
}
void* operator new[](std::size_t bytes, std::align_val_t alignment,
                     const std::nothrow_t&) noexcept {
  return allocate_or_null(bytes, alignment);
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(memory);
}
