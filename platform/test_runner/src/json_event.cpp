#include "json_event.hpp"

#include <string>

#include "json_junit_text.hpp"

namespace xaru_test::detail {

std::string_view json_kind_name(TestKind kind) {
  switch (kind) {
    case TestKind::Unit: return "unit";
    case TestKind::Integration: return "integration";
    case TestKind::Documentation: return "documentation";
    case TestKind::Unspecified: return "unspecified";
  }
  return "unspecified";
}

std::string_view json_expected_stop_name(ExpectedStop::Mode mode) {
  switch (mode) {
    case ExpectedStop::Mode::NotExpected: return "not_expected";
    case ExpectedStop::Mode::Expected: return "expected";
    case ExpectedStop::Mode::ExpectedWithText: return "expected_with_text";
  }
  return "not_expected";
}

std::string json_text(std::string_view text) { return with_invalid_utf8_replaced(text); }

xaru_debug::WriteResult write_json_event(xaru_debug::TextSink& out,
                                         const nlohmann::ordered_json& event) {
  // Every text went through json_text, so nothing is left for the handler to replace; it
  // is set so that a text that slipped past could never end the run with an exception.
  std::string line = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  line.push_back('\n');
  return out.write(line);
}

}  // namespace xaru_test::detail
