/*
 * Renders integers, mostly at the limits of their widths, through write_decimal and compares the
 * text with literals. Each table row wraps its value in a callable, which the failing-sink helper
 * runs once unrefused and then once per write with that write refused; the text it returns is what
 * gets compared.
 */
#include "xaru_debug/decimal.hpp"

#include <cstdint>
#include <limits>
#include <string_view>

#include <gtest/gtest.h>

#include "xaru_debug/formatter.hpp"
#include "xaru_debug_testing/failing_sink.hpp"

namespace {

using xaru_debug::DebugMode;
using xaru_debug::Formatter;

struct DecimalCase {
  const char* name;
  xaru_debug_testing::Rendering render;
  std::string_view expected;
};

template <typename T>
xaru_debug_testing::Rendering decimal_of(T value) {
  // Captured by copy, since the rendering runs after decimal_of has returned, and more than once.
  // T keeps the value's own width, so an std::int8_t reaches write_decimal as one.
  return [value](Formatter& f) { return xaru_debug::write_decimal(f, value); };
}

// The extremes of each width fill its digit buffer exactly.
TEST(Decimal, WritesEveryWidthToItsExtremes) {
  const DecimalCase cases[] = {
      {"zero", decimal_of(0), "0"},
      {"int8 min", decimal_of(std::numeric_limits<std::int8_t>::min()), "-128"},
      {"uint8 max", decimal_of(std::numeric_limits<std::uint8_t>::max()), "255"},
      {"int16 min", decimal_of(std::numeric_limits<std::int16_t>::min()), "-32768"},
      {"int32 min", decimal_of(std::numeric_limits<std::int32_t>::min()), "-2147483648"},
      {"uint32 max", decimal_of(std::numeric_limits<std::uint32_t>::max()), "4294967295"},
      {"int64 min", decimal_of(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {"uint64 max", decimal_of(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
  };
  for (const DecimalCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(xaru_debug_testing::expect_every_write_failure_returned(c.render, DebugMode::Pretty),
              c.expected);
  }
}

}  // namespace
