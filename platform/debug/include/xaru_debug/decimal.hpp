// Integers in decimal, the form every debug text uses for numbers.
//
//   write_decimal(f, -42);  // writes "-42"
#ifndef XARU_DEBUG_DECIMAL_HPP_
#define XARU_DEBUG_DECIMAL_HPP_

#include <array>
#include <charconv>
#include <concepts>
#include <limits>
#include <string_view>

#include "xaru_debug/formatter.hpp"
#include "xaru_debug/write_result.hpp"

namespace xaru_debug {

/// Writes `value` in decimal, with a leading minus sign when negative.
template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>)
[[nodiscard]] WriteResult write_decimal(Formatter& f, T value) {
  std::array<char, std::numeric_limits<T>::digits10 + 3> digits{};
  auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  (void)ec;  // the array holds every value of T
  return f.write(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
}

}  // namespace xaru_debug

#endif  // XARU_DEBUG_DECIMAL_HPP_
