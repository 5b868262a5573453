// What a test function gives back, and the outcome check that turns a test body's result
// value into it.
//
//   xaru_test::TestResult run_framing_test() {
//     framing_marks_final_packet();                        // gives no result value
//     return xaru_test::check_outcome(xaru_test::NoValue{});  // always success
//   }
#ifndef XARU_TEST_TEST_RESULT_HPP_
#define XARU_TEST_TEST_RESULT_HPP_

#include <concepts>
#include <cstdint>
#include <expected>
#include <string>

namespace xaru_test {

/// Success, or a failure text saying why the test failed.
using TestResult = std::expected<void, std::string>;

/// A test body's result value: anything that can say its status code, an 8-bit exit status
/// read as a signed 32-bit number; 0 means success.
template <typename T>
concept Outcome = requires(const T& outcome) {
  { outcome.status_code() } -> std::convertible_to<std::int32_t>;
};

/// The result value of a test body that gives none; its status is always 0.
struct NoValue {
  [[nodiscard]] static constexpr std::int32_t status_code() { return 0; }
};

/// Success for status 0; otherwise a failure text that names the status in decimal.
[[nodiscard]] TestResult check_status(std::int32_t status);

/// The outcome check: asks `outcome` for its status code and judges it as check_status does.
template <Outcome T>
[[nodiscard]] TestResult check_outcome(const T& outcome) {
  return check_status(static_cast<std::int32_t>(outcome.status_code()));
}

}  // namespace xaru_test

#endif  // XARU_TEST_TEST_RESULT_HPP_
