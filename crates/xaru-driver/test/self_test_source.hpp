// Test support: what the tests of the self-test executable read from its source, lib.cpp,
// so that the positions and texts they expect follow the file as it changes: where the test
// function's name stands in its head, and where each of its checks stands, in order.
//
//   const auto checks = xaru_driver_test::self_test_checks();
//   std::string expected_location = xaru_driver_test::location_text(checks[1].position);
#ifndef XARU_DRIVER_TEST_SELF_TEST_SOURCE_HPP_
#define XARU_DRIVER_TEST_SELF_TEST_SOURCE_HPP_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace xaru_driver_test {

/// lib.cpp relative to the source tree's root, as its reports and the descriptor name it.
inline constexpr std::string_view SELF_TEST_SOURCE_PATH = "crates/xaru-driver/src/lib.cpp";

/// A place in lib.cpp; line and column count from 1.
struct SourcePosition {
  std::size_t line = 0;
  std::size_t column = 0;

  friend bool operator==(const SourcePosition&, const SourcePosition&) = default;
};

/// The span of the test function's name in its head: its first character and the place
/// just past its last.
struct NameSpan {
  SourcePosition start;
  SourcePosition end;
};

/// One check of the test function: where its statement's first check macro stands, where
/// that macro's closing parenthesis stands, and the statement's text, its lines joined by
/// line feeds.
struct CheckSite {
  SourcePosition position;
  SourcePosition closing;
  std::string statement;
};

/// Where a failed check reports: the place of the macro as this compiler records it in a
/// std::source_location taken inside the macro. g++ takes the macro's name, clang its
/// closing parenthesis (which may stand on a later line); the guards of the ranges inside
/// the macro's arguments report the same place.
[[nodiscard]] SourcePosition reported_position(const CheckSite& check);

/// The lines of lib.cpp, without their line feeds; a test failure when it cannot be read.
[[nodiscard]] std::vector<std::string> self_test_source_lines();

/// Where "framing_marks_final_packet" stands in the one line that opens its definition,
/// "void framing_marks_final_packet() {"; a test failure when there is not exactly one.
[[nodiscard]] NameSpan self_test_name_in_head();

/// The checks of the test function's body, in order: each statement that holds a check
/// macro (XARU_CHECK, XARU_CHECK_EQ, XARU_CHECK_OK) on its first line.
[[nodiscard]] std::vector<CheckSite> self_test_checks();

/// "crates/xaru-driver/src/lib.cpp:<line>:<column>", as a report names the place.
[[nodiscard]] std::string location_text(SourcePosition position);

}  // namespace xaru_driver_test

#endif  // XARU_DRIVER_TEST_SELF_TEST_SOURCE_HPP_
