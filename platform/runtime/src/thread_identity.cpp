#include "xaru_runtime/thread_identity.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <utility>

#include <pthread.h>
#include <unistd.h>

namespace xaru_runtime {
namespace {

// The name as plain data, so that the stack-overflow handler can read it without touching
// a thread_local that has a destructor (whose first use may allocate). Lock-free atomics,
// because a signal handler on this thread may read them between two of the stores below.
thread_local std::atomic<const char*> name_data = nullptr;
thread_local std::atomic<std::size_t> name_size = 0;
static_assert(std::atomic<const char*>::is_always_lock_free &&
              std::atomic<std::size_t>::is_always_lock_free);

// Owns the text that name_data points into, and unpublishes it when the thread ends.
struct NameOwner {
  std::string text;
  NameOwner() = default;
  NameOwner(const NameOwner&) = delete;
  NameOwner& operator=(const NameOwner&) = delete;
  ~NameOwner() {
    name_data = nullptr;
    name_size = 0;
  }
};
thread_local NameOwner name_owner;

// The kernel keeps 15 bytes and the terminating NUL.
constexpr std::size_t OS_NAME_CAPACITY = 15;

bool is_utf8_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U; }

}  // namespace

void set_current_thread_name(std::string name) {
  // Unpublish while the text changes; publish the size before the text it belongs to.
  name_data = nullptr;
  name_owner.text = std::move(name);
  const std::string& text = name_owner.text;
  name_size = text.size();
  name_data = text.data();

  std::size_t length = std::min(text.size(), OS_NAME_CAPACITY);
  while (length > 0 && length < text.size() && is_utf8_continuation(text[length])) --length;
  std::array<char, OS_NAME_CAPACITY + 1> os_name{};
  std::memcpy(os_name.data(), text.data(), length);
  // Only a name longer than 15 bytes is refused, and this one is not.
  (void)pthread_setname_np(pthread_self(), os_name.data());
}

std::string_view current_thread_name() noexcept {
  if (const char* data = name_data; data != nullptr) return {data, name_size};
  if (current_thread_id() == getpid()) return "main";
  return UNNAMED_THREAD_NAME;
}

pid_t current_thread_id() noexcept { return gettid(); }

}  // namespace xaru_runtime
