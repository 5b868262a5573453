/*
 * Turns a test listing into JSON events, one write_json_event call for each. listing_ended has to
 * come last, as it reports a count gathered while the tests were listed. That count, ignored_, is
 * the only state kept between calls. Names, paths and messages from a descriptor pass through
 * json_text first.
 */
#include "json_listing_writer.hpp"

#include <nlohmann/json.hpp>

#include "json_event.hpp"

namespace xaru_test::detail {

xaru_debug::WriteResult JsonListingWriter::listing_started(std::size_t test_count) {
  return write_json_event(out_, {{"type", "suite"},
                                 {"event", "discovery"},
                                 {"test_count", test_count},
                                 {"format_version", JSON_FORMAT_VERSION}});
}

xaru_debug::WriteResult JsonListingWriter::test_listed(const TestDescriptor& test) {
  // Not set back to zero anywhere, so one writer serves one listing.
  if (test.ignore) ++ignored_;
  // An ordered_json object keeps its keys in insertion order, so the fields come out as written
  // here. ignore_message is present for every test, as null when there is none.
  nlohmann::ordered_json event{
      {"type", "test"},
      {"event", "discovered"},
      {"name", json_text(test.name.view())},
      {"kind", json_kind_name(test.kind)},
      {"ignore", test.ignore},
      {"ignore_message", test.ignore_message
                             ? nlohmann::ordered_json(json_text(test.ignore_message->view()))
                             : nlohmann::ordered_json(nullptr)},
      {"source_path", json_text(test.source_path.view())},
      {"start_line", test.start_line},
      {"start_col", test.start_column},
      {"end_line", test.end_line},
      {"end_col", test.end_column},
      {"expected_stop", json_expected_stop_name(test.expected_stop.mode())},
      {"compile_fail", test.compile_fail},
      {"no_run", test.no_run},
  };
  // Added in this mode alone, so a reader must treat the key as optional; it comes last, after
  // no_run.
  if (test.expected_stop.mode() == ExpectedStop::Mode::ExpectedWithText) {
    event["expected_stop_text"] = json_text(test.expected_stop.text().view());
  }
  return write_json_event(out_, event);
}

xaru_debug::WriteResult JsonListingWriter::listing_ended(std::size_t listed,
                                                         std::size_t filtered_out) {
  return write_json_event(out_, {{"type", "suite"},
                                 {"event", "completed"},
                                 {"tests", listed},
                                 {"benchmarks", 0},
                                 {"ignored", ignored_},
                                 {"filtered_out", filtered_out}});
}

}  // namespace xaru_test::detail
