/*
 * Holds the text shared by the report writers: an opening line, then a closing part with the
 * failures and the result line. Failed tests are gathered by note_outcome as they end and written
 * out only by write_ending, so each outcome must be noted before the ending is written.
 */
#include "text_report.hpp"

#include <algorithm>

#include "fixed_seconds.hpp"

namespace xaru_test::detail {

std::string count_of(std::size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::string seconds_text(Seconds duration, int decimals) {
  return fixed_seconds(duration, decimals) + "s";
}

xaru_debug::WriteResult TextReport::write_opening(std::size_t test_count) {
  return out_.write("\nrunning " + count_of(test_count, "test") + "\n");
}

void TextReport::note_outcome(const TestDescriptor& test, const TestOutcome& outcome) {
  if (outcome.kind != TestOutcome::Kind::Failed) return;
  // Copied because the outcome is const and the note is appended after the captured output.
  std::string output = outcome.captured_output;
  if (!outcome.message.empty()) output += "note: " + outcome.message + "\n";
  failures_.push_back({std::string(test.name.view()), std::move(output)});
}

xaru_debug::WriteResult TextReport::write_ending(const RunSummary& summary) {
  std::string text;
  if (!failures_.empty()) {
    // Tests that ran at once end in any order; the section lists them by name.
    std::ranges::sort(failures_, {}, &Failure::name);
    text += "\nfailures:\n";
    std::string blocks;
    for (const Failure& failure : failures_) {
      // A failure without output gets no block here but still appears in the list of names below.
      if (failure.output.empty()) continue;
      blocks += "---- " + failure.name + " output ----\n" + failure.output + "\n";
    }
    if (!blocks.empty()) text += "\n" + blocks;
    // The heading appears twice on purpose of layout: first above the output blocks, then above
    // the bare names.
    text += "\nfailures:\n";
    for (const Failure& failure : failures_) text += "    " + failure.name + "\n";
  }
  text += "\ntest result: ";
  text += summary.succeeded() ? "ok" : "FAILED";
  text += ". " + std::to_string(summary.passed) + " passed; " + std::to_string(summary.failed) +
          " failed; " + std::to_string(summary.ignored) + " ignored; " +
          std::to_string(summary.measured) + " measured; " + std::to_string(summary.filtered_out) +
          " filtered out; finished in " + seconds_text(summary.duration, 2) + "\n\n";
  // The whole ending is built first and handed to the sink in a single write, so there is one
  // result to return.
  return out_.write(text);
}

}  // namespace xaru_test::detail
