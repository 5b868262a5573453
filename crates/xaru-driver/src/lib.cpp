// The driver library's self-test of framing, the descriptor that registers it with the test
// runner, and the entry that hands the test list to the runner.
#include "lib.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "xaru_driver/frame.hpp"
#include "xaru_runtime/check.hpp"
#include "xaru_runtime/guards.hpp"
#include "xaru_test/run_tests.hpp"
#include "xaru_test/test_result.hpp"

namespace xaru_driver {
namespace tests {
namespace {

using xaru_runtime::checked_add;
using xaru_runtime::checked_mul;
using xaru_runtime::subrange;
using xaru_runtime::to_array;

// A header word: the byte at the lowest offset is the least significant.
constexpr std::uint32_t decode_le32(const std::array<std::byte, 4>& word) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    value |= std::to_integer<std::uint32_t>(word[i]) << (8 * i);
  }
  return value;
}

// The trailer predicate: one comparison, no state.
constexpr bool is_trailer_byte(std::byte byte) {
  return std::to_integer<std::uint8_t>(byte) == 0xFF;
}

}  // namespace

// Frames an image one byte longer than a frame's payload, which takes exactly two frames, and
// checks the buffer's length, the physical tile and flag words of frame 0, the final flag of
// frame 1 and the trailer of frame 0. Each four-byte word is taken under two guards, the range
// inside the buffer and its length of four, which report at the check's own location.
void framing_marks_final_packet() {
  // Declared before `framed`, so that it is released after it, on a stop as well.
  const std::vector<std::byte> data(checked_add(FRAME_PAYLOAD_SIZE, 1), std::byte{0x5A});
  const FrameBuffer framed = XARU_CHECK_OK(frame_tile(17, data));
  const std::span<const std::byte> bytes = framed.bytes();

  XARU_CHECK_EQ(framed.size(), checked_mul(2, FRAME_SIZE));
  XARU_CHECK_EQ(decode_le32(XARU_CHECK_OK(to_array<4>(subrange(bytes, 4, 4)))), std::uint32_t{17});
  XARU_CHECK_EQ(decode_le32(XARU_CHECK_OK(to_array<4>(subrange(bytes, 8, 4)))), std::uint32_t{0});
  XARU_CHECK_EQ(decode_le32(XARU_CHECK_OK(to_array<4>(subrange(bytes, FRAME_SIZE + 8, 4)))),
                FRAME_FLAG_FINAL);
  // clang-format off: the report shows the condition's text, so it stays on one line.
  XARU_CHECK(std::ranges::all_of(subrange(bytes, FRAME_SIZE - FRAME_TRAILER_SIZE, FRAME_TRAILER_SIZE), is_trailer_byte));
  // clang-format on
}

}  // namespace tests

namespace {

// The test wrapper: runs the self-test and hands its outcome, which is no value, to the
// runner's outcome check. A stop passes through to the runner.
xaru_test::TestResult run_framing_marks_final_packet() {
  tests::framing_marks_final_packet();
  return xaru_test::check_outcome(xaru_test::NoValue{});
}

// The positions are those of the test function's name in its head above: its first
// character, and the place just past its last.
constexpr xaru_test::TestDescriptor FRAMING_MARKS_FINAL_PACKET{
    .name = "tests::framing_marks_final_packet",
    .ignore = false,
    .ignore_message = std::nullopt,
    .source_path = "crates/xaru-driver/src/lib.cpp",
    .start_line = 48,
    .start_column = 6,
    .end_line = 48,
    .end_column = 32,
    .expected_stop = xaru_test::ExpectedStop::not_expected(),
    .compile_fail = false,
    .no_run = false,
    .kind = xaru_test::TestKind::Unit,
    .function = xaru_test::TestFunction::plain(&run_framing_marks_final_packet),
};

}  // namespace

constexpr const xaru_test::TestDescriptor* SELF_TESTS[SELF_TEST_COUNT] = {
    &FRAMING_MARKS_FINAL_PACKET,
};

void main() { xaru_test::run_constant_tests(SELF_TESTS, SELF_TEST_COUNT); }

}  // namespace xaru_driver
