/*
 * Runs one test function on the current thread and turns however it ends into an outcome.
 * call_test maps a return or an exception to an Ending, and execute_test wraps it in a report
 * capture and a steady clock before having the ending judged.
 */
#include "test_execution.hpp"

#include <chrono>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include <cxxabi.h>

#include "report_capture.hpp"
#include "test_judgement.hpp"
#include "xaru_runtime/report_destination.hpp"
#include "xaru_runtime/stop.hpp"
#include "xaru_runtime/thread_identity.hpp"

namespace xaru_test::detail {
namespace {

// Written like a stop's report, so that it lands where the test's reports go.
void report_exception(std::string_view description) {
  xaru_runtime::write_report("\nthread '" + std::string(xaru_runtime::current_thread_name()) +
                             "' (" + std::to_string(xaru_runtime::current_thread_id()) +
                             ") ended the test with an exception: " + std::string(description) +
                             "\n");
}

Ending call_test(const TestDescriptor& test) {
  try {
    return Returned{test.function().has_value()};
  } catch (const xaru_runtime::Stop& stop) {
    return Stopped{stop.message()};
  } catch (abi::__forced_unwind&) {
    throw;  // thread cancellation must go on unwinding
  } catch (const std::exception& error) {
    // Reported while execute_test's capture is still open, so the text joins the test's own
    // output; the Threw value itself carries no description.
    report_exception(error.what());
    return Threw{};
  } catch (...) {
    report_exception("an exception that is not a std::exception");
    return Threw{};
  }
}

}  // namespace

TestOutcome execute_test(const TestDescriptor& test, Capture capture) {
  ReportCapture report_capture(capture);
  const auto start = std::chrono::steady_clock::now();
  const Ending ending = call_test(test);
  TestOutcome outcome;
  // Taken before the capture is finished and the ending judged, so neither adds to the test's
  // duration.
  outcome.duration = std::chrono::steady_clock::now() - start;
  outcome.captured_output = report_capture.finish();
  Verdict verdict = judge_ending(test, ending);
  outcome.kind = verdict.kind;
  outcome.message = std::move(verdict.message);
  return outcome;
}

}  // namespace xaru_test::detail
