/*
 * Runs a rendering against a recording sink to learn its writes, then replays it against one
 * FailingSink per write. The rendering must make the same writes on every run, or the comparisons
 * with the recording fail.
 */
#include "xaru_debug_testing/failing_sink.hpp"

#include <vector>

#include <gtest/gtest.h>

namespace xaru_debug_testing {
namespace {

// Records each write separately, so the text before write k can be rebuilt.
class RecordingSink final : public xaru_debug::TextSink {
 public:
  [[nodiscard]] xaru_debug::WriteResult write(std::string_view text) override {
    writes.emplace_back(text);
    return {};
  }
  std::vector<std::string> writes;
};

}  // namespace

xaru_debug::WriteResult FailingSink::write(std::string_view text) {
  ++attempts_;
  // Using >= also refuses later writes, so a rendering that carries on adds nothing to the text
  // but still raises attempts().
  if (fail_at_ != 0 && attempts_ >= fail_at_) return std::unexpected(INJECTED_FAILURE);
  text_.append(text);
  return {};
}

std::string expect_every_write_failure_returned(const Rendering& render,
                                                xaru_debug::DebugMode mode) {
  RecordingSink recording;
  xaru_debug::Formatter recording_formatter(recording, mode);
  EXPECT_TRUE(render(recording_formatter).has_value());

  std::string before;
  // With writes "a", "b", "c" and k = 2, the sink must hold "a" after exactly 2 attempts.
  for (std::size_t k = 1; k <= recording.writes.size(); ++k) {
    SCOPED_TRACE("write " + std::to_string(k) + " of " + std::to_string(recording.writes.size()) +
                 " refused");
    FailingSink sink(k);
    xaru_debug::Formatter f(sink, mode);
    const xaru_debug::WriteResult result = render(f);
    EXPECT_EQ(result, xaru_debug::WriteResult(std::unexpected(INJECTED_FAILURE)));
    EXPECT_EQ(sink.attempts(), k);
    EXPECT_EQ(sink.text(), before);
    before += recording.writes[k - 1];
  }
  return before;
}

}  // namespace xaru_debug_testing
