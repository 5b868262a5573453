// A stop ends the current operation when a check fails or a guard trips.
//
// It is no error value: it is reported at once (see reporter.hpp) and then unwinds the
// stack, so everything owned is released by scope on the way. Ordinary code never catches
// it; the test runner catches it where it starts a test and counts the test as failed.
//
//   xaru_runtime::stop("tile table is corrupt", std::source_location::current());
#ifndef XARU_RUNTIME_STOP_HPP_
#define XARU_RUNTIME_STOP_HPP_

#include <source_location>
#include <string>
#include <utility>

namespace xaru_runtime {

/// What a stop unwinds with. Deliberately not a std::exception, so that a
/// `catch (const std::exception&)` in ordinary code does not swallow it.
class Stop final {
 public:
  /// A stop with the message its report showed and the location of the check or guard.
  Stop(std::string message, std::source_location location)
      : message_(std::move(message)), location_(location) {}

  /// The stop's message, as the report shows it; runners match expected stops against it.
  [[nodiscard]] const std::string& message() const { return message_; }
  /// Where the stop was raised: the failed check, or the caller of the guard that tripped.
  [[nodiscard]] std::source_location location() const { return location_; }

 private:
  std::string message_;
  std::source_location location_;
};

/// Reports `message` at `location` (see reporter.hpp), then throws Stop with them. The one
/// place a Stop is thrown from. A report that cannot be written does not keep it from
/// throwing.
[[noreturn]] void stop(std::string message, std::source_location location);

}  // namespace xaru_runtime

#endif  // XARU_RUNTIME_STOP_HPP_
