#include "xaru_debug/indenting_writer.hpp"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "xaru_debug/formatter.hpp"
#include "xaru_debug/write_result.hpp"
#include "xaru_debug_testing/failing_sink.hpp"

namespace {

using xaru_debug::DebugMode;
using xaru_debug::Formatter;
using xaru_debug::IndentingWriter;
using xaru_debug::WriteResult;

struct IndentCase {
  const char* name;
  int depth;                             // writers stacked over the sink
  std::vector<std::string_view> writes;  // made through the innermost writer, in order
  std::string_view expected;
};

WriteResult write_through_writers(Formatter& f, int depth,
                                  const std::vector<std::string_view>& writes) {
  // Each writer wraps the one before it; the first wraps the formatter's sink. A deque
  // keeps them in place as it grows.
  std::deque<IndentingWriter> writers;
  xaru_debug::TextSink* sink = &f.sink();
  for (int level = 0; level < depth; ++level) sink = &writers.emplace_back(*sink);
  for (std::string_view text : writes) {
    if (auto r = sink->write(text); !r) return r;
  }
  return {};
}

TEST(IndentingWriter, IndentsEveryLineByFourSpacesPerLevel) {
  const IndentCase cases[] = {
      {"one line", 1, {"abc"}, "    abc"},
      {"two lines", 1, {"a\nb"}, "    a\n    b"},
      {"nothing after a final line feed", 1, {"a\nb\n"}, "    a\n    b\n"},
      {"line continued over writes", 1, {"ab", "c\nd", "e"}, "    abc\n    de"},
      {"line feed ends one write, next line starts the next", 1, {"a\n", "b"}, "    a\n    b"},
      {"empty line in between", 1, {"a\n\nb"}, "    a\n    \n    b"},
      {"empty writes write nothing", 1, {"", "a", ""}, "    a"},
      {"two levels", 2, {"a\nb"}, "        a\n        b"},
      {"two levels, final line feed", 2, {"a\n", "b\n"}, "        a\n        b\n"},
      {"three levels", 3, {"a\nb"}, "            a\n            b"},
      {"three levels, final line feed", 3, {"a\nb\n"}, "            a\n            b\n"},
  };
  for (const IndentCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = xaru_debug_testing::expect_every_write_failure_returned(
        [&](Formatter& f) { return write_through_writers(f, c.depth, c.writes); },
        DebugMode::Plain);
    EXPECT_EQ(text, c.expected);
  }
}

// The shape every pretty rendering makes: lines at different levels, each writer picking
// up where the text through the inner ones left its line. A writer is wrapped through its
// TextSink base, as Formatter::sink() hands it out.
TEST(IndentingWriter, MixesLevelsAsTheyNest) {
  const std::string text = xaru_debug_testing::expect_every_write_failure_returned(
      [](Formatter& f) -> WriteResult {
        IndentingWriter outer(f.sink());
        if (auto r = outer.write("a(\n"); !r) return r;
        {
          IndentingWriter middle(static_cast<xaru_debug::TextSink&>(outer));
          if (auto r = middle.write("b {\n"); !r) return r;
          {
            IndentingWriter inner(static_cast<xaru_debug::TextSink&>(middle));
            if (auto r = inner.write("c,\n"); !r) return r;
          }
          if (auto r = middle.write("},\n"); !r) return r;
        }
        return outer.write(")");
      },
      DebugMode::Plain);
  EXPECT_EQ(text,
            "    a(\n"
            "        b {\n"
            "            c,\n"
            "        },\n"
            "    )");
}

}  // namespace
