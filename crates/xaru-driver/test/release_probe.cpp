#include "release_probe.hpp"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

// The names that the linker's --wrap=free gives the real free and its replacement.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
void __real_free(void* block);
void __wrap_free(void* block);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

struct Watched {
  std::atomic<const void*> block{nullptr};
  const char* name = nullptr;
};

std::array<Watched, 8> watched;

void write_all(const char* text, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(STDERR_FILENO, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<std::size_t>(written);
  }
}

}  // namespace

namespace xaru_driver_test {

void watch_release(const void* block, const char* name) {
  if (block == nullptr) return;
  for (Watched& slot : watched) {
    if (slot.block.load() == nullptr) {
      slot.name = name;
      slot.block.store(block);
      return;
    }
  }
  std::abort();  // more blocks than the probe holds
}

}  // namespace xaru_driver_test

// Allocates nothing: it runs inside free.
void __wrap_free(void* block) {
  if (block != nullptr) {
    for (Watched& slot : watched) {
      const void* expected = block;
      if (slot.block.compare_exchange_strong(expected, nullptr)) {
        char line[64] = "released ";
        std::strncat(line, slot.name, sizeof line - std::strlen(line) - 2);
        std::strcat(line, "\n");
        write_all(line, std::strlen(line));
        break;
      }
    }
  }
  __real_free(block);
}
