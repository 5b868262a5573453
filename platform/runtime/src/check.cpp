/*
 * Turns a failed check into a stop: each function builds the message text and hands it to stop,
 * which reports it and throws, so none returns.
 */
#include "xaru_runtime/check.hpp"

namespace xaru_runtime::detail {

void stop_condition(const char* condition_text, std::source_location here) {
  stop(std::string("assertion failed: ") + condition_text, here);
}

void stop_unequal(const std::string& left, const std::string& right, std::source_location here) {
  stop("assertion failed: left == right\n  left: " + left + "\n right: " + right, here);
}

void stop_error_result(const std::string& error_text, std::source_location here) {
  stop("result held an error where a value was expected: " + error_text, here);
}

}  // namespace xaru_runtime::detail
