#include "fixed_seconds.hpp"

#include <array>
#include <charconv>
#include <system_error>

namespace xaru_test::detail {

std::string fixed_seconds(Seconds duration, int decimals) {
  // Enough for any duration a run can take: 1e300 seconds would need 308 digits, but the
  // steady clock cannot count past about 292 years (ten digits).
  std::array<char, 64> digits{};
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(),
                                          duration.count(), std::chars_format::fixed, decimals);
  if (error != std::errc()) return "0";
  return {digits.data(), end};
}

}  // namespace xaru_test::detail
