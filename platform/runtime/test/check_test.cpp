#include "xaru_runtime/check.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <source_location>
#include <string>

#include <gtest/gtest.h>

#include "catch_stop.hpp"
#include "xaru_runtime/guards.hpp"
#include "xaru_runtime/stop.hpp"

namespace {

using xaru_runtime_test::catch_stop;

constexpr std::size_t FRAME_SIZE = 1024;

std::expected<std::uint32_t, xaru_runtime::LengthMismatch> mismatch() {
  return std::unexpected(xaru_runtime::LengthMismatch{4, 3});
}

// Each failed check stops with its message at the check's own location.
TEST(Check, FailedChecksStopWithMessageAtCheck) {
  struct Case {
    const char* name;
    unsigned line;
    std::function<void()> check;
    std::string message;
  };
  const std::array<std::uint8_t, 4> trailer{0xFF, 0xFF, 0x00, 0xFF};
  // Each case's __LINE__ must stay on the line of its check, as written.
  // clang-format off
  const Case cases[] = {
      {"equality, integers in decimal",
       __LINE__, [] { XARU_CHECK_EQ(3072u, 2 * FRAME_SIZE); },
       "assertion failed: left == right\n  left: 3072\n right: 2048"},
      {"equality, large flag word",
       __LINE__, [] { XARU_CHECK_EQ(std::uint32_t{0}, std::uint32_t{0x08000000}); },
       "assertion failed: left == right\n  left: 0\n right: 134217728"},
      // The condition's text as written, its macros unexpanded.
      {"condition",
       __LINE__, [&] { XARU_CHECK(trailer[FRAME_SIZE / 512] == 0xFF && trailer.size() == 4); },
       "assertion failed: trailer[FRAME_SIZE / 512] == 0xFF && trailer.size() == 4"},
      {"result",
       __LINE__, [] { (void)XARU_CHECK_OK(mismatch()); },
       "result held an error where a value was expected: LengthMismatch { expected: 4, found: "
       "3 }"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto stop = catch_stop(c.check);
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->message(), c.message);
    EXPECT_STREQ(stop->location().file_name(), "platform/runtime/test/check_test.cpp");
    EXPECT_EQ(stop->location().line(), c.line);
  }
}

// Stops where it stands, as a check does: a macro as long as XARU_CHECK_EQ, so that on the
// line below a check it stands at the same column, and the location the compiler gives
// std::source_location::current() there (g++ the macro's name, clang its closing
// parenthesis) is what the check must report.
#define XARU_STOP_NOW(left, right) ::xaru_runtime::stop("probe", std::source_location::current())

// The report's column is that of the check itself, where the macro stands on its line.
TEST(Check, ReportsTheCheckColumn) {
  const auto stop = catch_stop([] { XARU_CHECK_EQ(1, 2); });
  const auto same = catch_stop([] { XARU_STOP_NOW(1, 2); });
  ASSERT_TRUE(stop.has_value());
  ASSERT_TRUE(same.has_value());
  EXPECT_EQ(stop->location().line() + 1, same->location().line());
  EXPECT_EQ(stop->location().column(), same->location().column());
}

TEST(Check, PassingChecksDoNotStop) {
  const auto stop = catch_stop([] {
    XARU_CHECK(1 + 1 == 2);
    XARU_CHECK_EQ(2 * FRAME_SIZE, std::size_t{2048});
    std::expected<std::string, xaru_runtime::LengthMismatch> framed = std::string("frames");
    EXPECT_EQ(XARU_CHECK_OK(std::move(framed)), "frames");
  });
  EXPECT_FALSE(stop.has_value());
}

// Each operand is evaluated once: the values reported are the values compared.
TEST(Check, EvaluatesOperandsOnce) {
  int calls = 0;
  const auto next = [&calls] { return ++calls; };
  const auto stop = catch_stop([&] { XARU_CHECK_EQ(next(), 5); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->message(), "assertion failed: left == right\n  left: 1\n right: 5");
  EXPECT_EQ(calls, 1);
}

}  // namespace
