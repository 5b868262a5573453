/*
 * Starts a jthread that names itself and guards its own stack before it runs the body.
 */
#include "xaru_runtime/named_thread.hpp"

#include <utility>

#include "stack_guard.hpp"
#include "xaru_runtime/thread_identity.hpp"

namespace xaru_runtime {

std::expected<std::jthread, std::error_code> spawn_named_thread(
    std::string name, std::move_only_function<void()> body) {
  try {
    return std::jthread([name = std::move(name), body = std::move(body)]() mutable {
      set_current_thread_name(std::move(name));
      // Made on the new thread, because the guard covers the stack of the thread constructing it.
      const detail::ThreadStackGuard guard;
      body();
    });
  } catch (const std::system_error& refused) {
    return std::unexpected(refused.code());
  }
}

}  // namespace xaru_runtime
