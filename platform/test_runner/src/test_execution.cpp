#include "test_execution.hpp"

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <cxxabi.h>

#include "xaru_debug/to_debug_string.hpp"
#include "xaru_runtime/report_destination.hpp"
#include "xaru_runtime/stop.hpp"
#include "xaru_runtime/thread_identity.hpp"

namespace xaru_test::detail {
namespace {

// How the function's call ended.
struct Returned {
  bool succeeded;
};
struct Stopped {
  std::string message;
};
struct Threw {};
using Ending = std::variant<Returned, Stopped, Threw>;

void report_exception(std::string_view description) {
  xaru_runtime::write_report("\nthread '" + std::string(xaru_runtime::current_thread_name()) +
                             "' (" + std::to_string(xaru_runtime::current_thread_id()) +
                             ") ended the test with an exception: " + std::string(description) +
                             "\n");
}

Ending call_test(const TestDescriptor& test) {
  try {
    // A failure text is not shown: a test that is not expected to stop fails the same way
    // whatever it says, and one that is expected to stop fails for not stopping.
    return Returned{test.function().has_value()};
  } catch (const xaru_runtime::Stop& stop) {
    return Stopped{stop.message()};
  } catch (abi::__forced_unwind&) {
    throw;  // thread cancellation must go on unwinding
  } catch (const std::exception& error) {
    report_exception(error.what());
    return Threw{};
  } catch (...) {
    report_exception("an exception that is not a std::exception");
    return Threw{};
  }
}

std::string did_not_stop_message(const TestDescriptor& test) {
  std::string message = "test did not stop as expected";
  if (!test.source_path.view().empty()) {
    message += " at " + std::string(test.source_path.view()) + ":" +
               std::to_string(test.start_line) + ":" + std::to_string(test.start_column);
  }
  return message;
}

std::string wrong_stop_message(std::string_view stop_message, std::string_view expected) {
  return "the stop's message did not contain the expected text\n"
         " stop message: " + xaru_debug::to_debug_string(stop_message) + "\n"
         "expected text: " + xaru_debug::to_debug_string(expected);
}

}  // namespace

TestOutcome execute_test(const TestDescriptor& test, Capture capture) {
  xaru_debug::StringSink captured;
  TestOutcome outcome;
  Ending ending;
  const auto start = std::chrono::steady_clock::now();
  {
    std::optional<xaru_runtime::ReportRedirect> redirect;
    if (capture == Capture::On) redirect.emplace(captured);
    ending = call_test(test);
  }
  outcome.duration = std::chrono::steady_clock::now() - start;
  outcome.captured_output = captured.take();

  const ExpectedStop expected = test.expected_stop;
  outcome.kind = TestOutcome::Kind::Failed;
  if (std::holds_alternative<Threw>(ending)) return outcome;
  if (const auto* stopped = std::get_if<Stopped>(&ending)) {
    switch (expected.mode()) {
      case ExpectedStop::Mode::NotExpected:
        break;
      case ExpectedStop::Mode::Expected:
        outcome.kind = TestOutcome::Kind::Passed;
        break;
      case ExpectedStop::Mode::ExpectedWithText:
        if (stopped->message.find(expected.text().view()) != std::string::npos) {
          outcome.kind = TestOutcome::Kind::Passed;
        } else {
          outcome.message = wrong_stop_message(stopped->message, expected.text().view());
        }
        break;
    }
    return outcome;
  }
  switch (expected.mode()) {
    case ExpectedStop::Mode::NotExpected:
      if (std::get<Returned>(ending).succeeded) outcome.kind = TestOutcome::Kind::Passed;
      break;
    case ExpectedStop::Mode::Expected:
    case ExpectedStop::Mode::ExpectedWithText:
      outcome.message = did_not_stop_message(test);
      break;
  }
  return outcome;
}

}  // namespace xaru_test::detail
