/*
 * Writes the report, then throws the Stop.
 */
#include "xaru_runtime/stop.hpp"

#include <utility>

#include "xaru_runtime/reporter.hpp"

namespace xaru_runtime {

void stop(std::string message, std::source_location location) {
  // Must come first: the throw moves the message away.
  report_stop(message, location);
  throw Stop(std::move(message), location);
}

}  // namespace xaru_runtime
