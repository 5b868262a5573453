#include "xaru_runtime/guards.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <source_location>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "catch_stop.hpp"
#include "xaru_debug/to_debug_string.hpp"
#include "xaru_debug_testing/failing_sink.hpp"
#include "xaru_runtime/stop.hpp"

namespace {
namespace caller_probe {

// Stops at the location its caller passes by default, as the guards take it.
[[noreturn]] std::size_t checked_sub(std::size_t, std::size_t,
                                     std::source_location here = std::source_location::current()) {
  xaru_runtime::stop("probe", here);
}

}  // namespace caller_probe

using xaru_runtime_test::catch_stop;

constexpr std::size_t MAX = std::numeric_limits<std::size_t>::max();

// A guard that trips stops with what failed, at the location of its caller.
TEST(Guards, TrippedGuardStopsWithMessageAtCaller) {
  struct Case {
    const char* name;
    unsigned line;
    std::function<void()> trip;
    std::string message;
  };
  std::array<std::byte, 10> buffer{};
  const std::span<std::byte> range(buffer);
  const std::span<const std::byte> whole(buffer);
  // Each case's __LINE__ must stay on the line of its check, as written.
  // clang-format off
  const Case cases[] = {
      {"multiplication",
       __LINE__, [] { (void)xaru_runtime::checked_mul(MAX / 2 + 1, 2); },
       "size multiplication overflowed: 9223372036854775808 * 2"},
      {"addition",
       __LINE__, [] { (void)xaru_runtime::checked_add(MAX, 1); },
       "size addition overflowed: 18446744073709551615 + 1"},
      {"subtraction",
       __LINE__, [] { (void)xaru_runtime::checked_sub(3, 4); },
       "size subtraction overflowed: 3 - 4"},
      {"division",
       __LINE__, [] { (void)xaru_runtime::checked_div(7, 0); },
       "size division by zero: 7 / 0"},
      {"sub-range past the end",
       __LINE__, [&] { (void)xaru_runtime::subrange(range, 4, 7); },
       "sub-range at offset 4 with length 7 is out of bounds for a range of length 10"},
      {"sub-range starting past the end",
       __LINE__, [&] { (void)xaru_runtime::subrange(range, 11, 0); },
       "sub-range at offset 11 with length 0 is out of bounds for a range of length 10"},
      // offset + length wraps around to 0; the guard must not be fooled by it.
      {"sub-range whose end wraps",
       __LINE__, [&] { (void)xaru_runtime::subrange(range, 1, MAX); },
       "sub-range at offset 1 with length 18446744073709551615 is out of bounds for a range of "
       "length 10"},
      {"copy of unequal lengths",
       __LINE__, [&] { xaru_runtime::copy_range(range.first(3), whole); },
       "copy between ranges of unequal length: destination 3, source 10"},
      {"copy into a longer destination",
       __LINE__, [&] { xaru_runtime::copy_range(range, whole.first(3)); },
       "copy between ranges of unequal length: destination 10, source 3"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto stop = catch_stop(c.trip);
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->message(), c.message);
    EXPECT_STREQ(stop->location().file_name(), "platform/runtime/test/guards_test.cpp");
    EXPECT_EQ(stop->location().line(), c.line);
  }
}

// The report's column is that of the guarded call in the caller's line. Where a compiler
// places a call (g++ at its opening parenthesis, clang at its start) is read off a probe of
// the same shape on the next line: its namespace is as long as xaru_runtime, so that it
// stands at the same column.
TEST(Guards, ReportCallerColumn) {
  const auto stop = catch_stop([] { (void)xaru_runtime::checked_sub(1, 2); });
  const auto same = catch_stop([] { (void)caller_probe::checked_sub(1, 2); });
  ASSERT_TRUE(stop.has_value());
  ASSERT_TRUE(same.has_value());
  EXPECT_EQ(stop->location().line() + 1, same->location().line());
  EXPECT_EQ(stop->location().column(), same->location().column());
}

TEST(Guards, ArithmeticAtItsLimitsDoesNotTrip) {
  const auto stop = catch_stop([] {
    EXPECT_EQ(xaru_runtime::checked_mul(MAX, 1), MAX);
    EXPECT_EQ(xaru_runtime::checked_mul(MAX, 0), 0u);
    EXPECT_EQ(xaru_runtime::checked_add(MAX - 1, 1), MAX);
    EXPECT_EQ(xaru_runtime::checked_sub(4, 4), 0u);
    EXPECT_EQ(xaru_runtime::checked_div(7, 2), 3u);
  });
  EXPECT_FALSE(stop.has_value());
}

TEST(Guards, SubrangeOnTheBoundsDoesNotTrip) {
  std::array<int, 10> values{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::span<int> range(values);
  const auto stop = catch_stop([&] {
    EXPECT_TRUE(xaru_runtime::subrange(range, 10, 0).empty());
    EXPECT_EQ(xaru_runtime::subrange(range, 0, 10).size(), 10u);
    const std::span<int> tail = xaru_runtime::subrange(range, 6, 4);
    EXPECT_EQ(tail.data(), values.data() + 6);
    EXPECT_EQ(tail.size(), 4u);
  });
  EXPECT_FALSE(stop.has_value());
}

// The copy writes exactly the destination: a sentinel after it survives.
TEST(Guards, CopyRangeCopiesEqualLengths) {
  std::array<std::uint8_t, 6> destination{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
  const std::array<std::uint8_t, 4> source{1, 2, 3, 4};
  const auto stop = catch_stop(
      [&] { xaru_runtime::copy_range(std::span(destination).subspan(1, 4), std::span(source)); });
  EXPECT_FALSE(stop.has_value());
  EXPECT_EQ(destination, (std::array<std::uint8_t, 6>{0xEE, 1, 2, 3, 4, 0xEE}));
}

TEST(Guards, ToArrayYieldsElementsOrLengthMismatch) {
  // Distinct values that are not 0, so that an element left out or misplaced shows.
  const std::array<std::uint8_t, 5> bytes{0x11, 0x22, 0x33, 0x44, 0x99};
  const auto four = xaru_runtime::to_array<4>(std::span(bytes).first(4));
  ASSERT_TRUE(four.has_value());
  EXPECT_EQ(*four, (std::array<std::uint8_t, 4>{0x11, 0x22, 0x33, 0x44}));

  const auto long_range = xaru_runtime::to_array<4>(std::span(bytes).first(5));
  ASSERT_FALSE(long_range.has_value());
  EXPECT_EQ(xaru_debug::to_debug_string(long_range.error()),
            "LengthMismatch { expected: 4, found: 5 }");

  const auto short_range = xaru_runtime::to_array<4>(std::span(bytes).first(3));
  ASSERT_FALSE(short_range.has_value());
  EXPECT_EQ(xaru_debug::to_debug_string(short_range.error()),
            "LengthMismatch { expected: 4, found: 3 }");
  EXPECT_EQ(xaru_debug::to_debug_string(short_range.error(), xaru_debug::DebugMode::Pretty),
            "LengthMismatch {\n    expected: 4,\n    found: 3,\n}");
  for (const auto mode : {xaru_debug::DebugMode::Plain, xaru_debug::DebugMode::Pretty}) {
    xaru_debug_testing::expect_every_write_failure_returned(
        [&](xaru_debug::Formatter& f) { return debug_fmt(short_range.error(), f); }, mode);
  }
}

}  // namespace
