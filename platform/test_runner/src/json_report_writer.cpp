/*
 * Reports a run as JSON events, each built from the call's arguments alone and handed to
 * write_json_event at once. Nothing is carried from one test to the next, so the events of tests
 * that overlap may interleave; the name in each test event tells them apart. The verdict of a test
 * or of the run stands in the "event" field itself.
 */
#include "json_report_writer.hpp"

#include <nlohmann/json.hpp>

#include "json_event.hpp"

namespace xaru_test::detail {
namespace {

std::string_view outcome_event(TestOutcome::Kind kind) {
  switch (kind) {
    case TestOutcome::Kind::Passed: return "ok";
    case TestOutcome::Kind::Failed: return "failed";
    case TestOutcome::Kind::Ignored: return "ignored";
  }
  // Reached only by a value outside the three kinds, which then reads as a failure and not as a
  // pass.
  return "failed";
}

}  // namespace

xaru_debug::WriteResult JsonReportWriter::suite_started(std::size_t test_count) {
  return write_json_event(out_, {{"type", "suite"},
                                 {"event", "started"},
                                 {"test_count", test_count},
                                 {"format_version", JSON_FORMAT_VERSION}});
}

xaru_debug::WriteResult JsonReportWriter::test_started(const TestDescriptor& test) {
  return write_json_event(
      out_, {{"type", "test"}, {"event", "started"}, {"name", json_text(test.name.view())}});
}

xaru_debug::WriteResult JsonReportWriter::test_ended(const TestDescriptor& test,
                                                     const TestOutcome& outcome) {
  // exec_time is in seconds with a fraction, as Seconds counts in double: 1500 ms gives 1.5.
  nlohmann::ordered_json event{{"type", "test"},
                               {"event", outcome_event(outcome.kind)},
                               {"name", json_text(test.name.view())},
                               {"exec_time", outcome.duration.count()}};
  switch (outcome.kind) {
    case TestOutcome::Kind::Passed: break;
    case TestOutcome::Kind::Failed:
      // A failure has the output key even when nothing was captured; message is there only when it
      // has text.
      event["output"] = json_text(outcome.captured_output);
      if (!outcome.message.empty()) event["message"] = json_text(outcome.message);
      break;
    case TestOutcome::Kind::Ignored:
      if (test.ignore_message) event["message"] = json_text(test.ignore_message->view());
      break;
  }
  return write_json_event(out_, event);
}

xaru_debug::WriteResult JsonReportWriter::suite_ended(const RunSummary& summary) {
  return write_json_event(out_, {{"type", "suite"},
                                 {"event", summary.succeeded() ? "ok" : "failed"},
                                 {"passed", summary.passed},
                                 {"failed", summary.failed},
                                 {"ignored", summary.ignored},
                                 {"measured", summary.measured},
                                 {"filtered_out", summary.filtered_out},
                                 {"exec_time", summary.duration.count()}});
}

}  // namespace xaru_test::detail
