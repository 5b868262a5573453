#include "last_level_cache.hpp"

#include <algorithm>

#include <unistd.h>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace xaru_driver::detail {
namespace {

#if defined(__x86_64__)
// The size of one instance of the largest data cache, as the CPU describes its caches (leaf
// 4 on Intel, leaf 0x8000001D on AMD): what one core can keep cached, where the C library's
// figure may be the sum over every core complex of the package. 0 when the CPU does not say.
std::size_t cache_size_from_cpu() {
  unsigned eax = 0;
  unsigned ebx = 0;
  unsigned ecx = 0;
  unsigned edx = 0;
  if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0) return 0;
  unsigned leaf = 4;
  if (ebx == signature_AMD_ebx) {
    constexpr unsigned TOPOLOGY_EXTENSIONS = 1u << 22;
    if (__get_cpuid(0x8000'0001, &eax, &ebx, &ecx, &edx) == 0 || (ecx & TOPOLOGY_EXTENSIONS) == 0) {
      return 0;
    }
    leaf = 0x8000'001D;
  } else if (eax < 4) {
    return 0;
  }
  std::size_t largest = 0;
  for (unsigned index = 0; index < 16; ++index) {
    __cpuid_count(leaf, index, eax, ebx, ecx, edx);
    constexpr unsigned NO_MORE_CACHES = 0;
    constexpr unsigned INSTRUCTION_CACHE = 2;
    const unsigned type = eax & 0x1F;
    if (type == NO_MORE_CACHES) break;
    if (type == INSTRUCTION_CACHE) continue;
    const std::size_t ways = ((ebx >> 22) & 0x3FF) + 1;
    const std::size_t partitions = ((ebx >> 12) & 0x3FF) + 1;
    const std::size_t line = (ebx & 0xFFF) + 1;
    const std::size_t sets = std::size_t{ecx} + 1;
    largest = std::max(largest, ways * partitions * line * sets);
  }
  return largest;
}

#else

std::size_t cache_size_from_cpu() { return 0; }

#endif

}  // namespace

// Streaming pays once the buffer is far larger than the last-level cache: below that, the
// buffer's lines are still cached when they are written (the allocator or the kernel has
// just zeroed them), and bypassing the cache only costs. Found once per process, from the
// CPU, else from the C library; 0 when neither says.
std::size_t last_level_cache_size() {
  static const std::size_t size = [] {
    if (const std::size_t bytes = cache_size_from_cpu(); bytes != 0) return bytes;
    for (const int name : {_SC_LEVEL4_CACHE_SIZE, _SC_LEVEL3_CACHE_SIZE, _SC_LEVEL2_CACHE_SIZE}) {
      if (const long bytes = sysconf(name); bytes > 0) return static_cast<std::size_t>(bytes);
    }
    return std::size_t{0};
  }();
  return size;
}

}  // namespace xaru_driver::detail
