// A long message of the runtime's test child, which its parent expects back whole: the
// numbers from 0 up, so that a piece lost, repeated or out of order shows.
#ifndef XARU_RUNTIME_TEST_LONG_MESSAGE_HPP_
#define XARU_RUNTIME_TEST_LONG_MESSAGE_HPP_

#include <cstddef>
#include <string>

namespace xaru_runtime_test {

/// "0 1 2 3 ..." cut to `length` bytes.
inline std::string long_message(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; text.size() < length; ++i) text += std::to_string(i) + ' ';
  text.resize(length);
  return text;
}

}  // namespace xaru_runtime_test

#endif  // XARU_RUNTIME_TEST_LONG_MESSAGE_HPP_
