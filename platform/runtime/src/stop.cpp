#include "xaru_runtime/stop.hpp"

#include <cstdio>

namespace xaru_runtime {

// Interim reporter: the message and location on standard error.
void stop(std::string message, std::source_location location) {
  std::fprintf(stderr, "\nstopped at %s:%u:%u:\n%s\n", location.file_name(),
               static_cast<unsigned>(location.line()), static_cast<unsigned>(location.column()),
               message.c_str());
  throw Stop(std::move(message), location);
}

}  // namespace xaru_runtime
