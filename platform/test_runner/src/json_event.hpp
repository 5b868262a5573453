// What the JSON report and the JSON listing share: the schema's version, the names of the
// descriptor's enumerations, and the writing of one event as one line.
//
//   nlohmann::ordered_json event{{"type", "suite"}, {"event", "started"}};
//   if (auto r = write_json_event(out, event); !r) return r;  // `{"type":...}\n`
//
// The schema is documented in REPORT_FORMATS.md beside the runner; change the version
// there and here together whenever an event or a field changes meaning or goes away.
#ifndef XARU_TEST_SRC_JSON_EVENT_HPP_
#define XARU_TEST_SRC_JSON_EVENT_HPP_

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "xaru_debug/text_sink.hpp"
#include "xaru_debug/write_result.hpp"
#include "xaru_test/test_descriptor.hpp"

namespace xaru_test::detail {

/// The version of the JSON report and listing, in the first event of each.
inline constexpr int JSON_FORMAT_VERSION = 1;

/// "unit", "integration", "documentation" or "unspecified".
[[nodiscard]] std::string_view json_kind_name(TestKind kind);

/// "not_expected", "expected" or "expected_with_text".
[[nodiscard]] std::string_view json_expected_stop_name(ExpectedStop::Mode mode);

/// `text` as a JSON string may hold it: bytes that are not UTF-8 replaced visibly (see
/// json_junit_text.hpp), so that the event can always be written.
[[nodiscard]] std::string json_text(std::string_view text);

/// Writes `event` compactly, its fields in the order given, then a line feed, in one
/// write; returns the sink's failure.
[[nodiscard]] xaru_debug::WriteResult write_json_event(xaru_debug::TextSink& out,
                                                       const nlohmann::ordered_json& event);

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_JSON_EVENT_HPP_
