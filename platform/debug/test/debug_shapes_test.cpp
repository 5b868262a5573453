/*
 * Checks the text that the struct and tuple builders produce, plain and pretty. Small local types,
 * each with its own debug_fmt, supply the shapes, and a table pairs each rendering with its two
 * expected texts. The first test runs the table through the helper that refuses writes; the second
 * takes the shorter way through to_debug_string, which finds debug_fmt by the namespace of its
 * argument, so each overload has to stay beside its type.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "xaru_debug/debug_struct.hpp"
#include "xaru_debug/debug_tuple.hpp"
#include "xaru_debug/static_text.hpp"
#include "xaru_debug/to_debug_string.hpp"
#include "xaru_debug_testing/failing_sink.hpp"

namespace {

using xaru_debug::DebugMode;
using xaru_debug::DebugStruct;
using xaru_debug::DebugTuple;
using xaru_debug::Formatter;
using xaru_debug::StaticText;
using xaru_debug::WriteResult;

struct Empty {};
WriteResult debug_fmt(const Empty&, Formatter& f) { return DebugTuple(f, "Empty").finish(); }

struct Closed {};
WriteResult debug_fmt(const Closed&, Formatter& f) { return DebugStruct(f, "Closed").finish(); }

struct Invalid {
  std::string message;
};
WriteResult debug_fmt(const Invalid& e, Formatter& f) {
  return DebugTuple(f, "Invalid").field(e.message).finish();
}

// The test value for y, 9000000000, doesn't fit in 32 bits, so a field narrowed on its way out
// would change the text.
struct Point {
  int x;
  long long y;
};
WriteResult debug_fmt(const Point& p, Formatter& f) {
  return DebugTuple(f, "Point").field(p.x).field(p.y).finish();
}

struct Io {
  StaticText operation;
  int code;
};
WriteResult debug_fmt(const Io& e, Formatter& f) {
  return DebugStruct(f, "Io").field("operation", e.operation).field("code", e.code).finish();
}

struct Leaf {
  std::string text;
};
WriteResult debug_fmt(const Leaf& l, Formatter& f) {
  return DebugStruct(f, "Leaf").field("text", l.text).finish();
}

// Puts a struct and a tuple without fields inside a tuple, so that nesting crosses from one
// builder to the other.
struct Middle {
  Leaf leaf;
  Empty empty;
};
WriteResult debug_fmt(const Middle& m, Formatter& f) {
  return DebugTuple(f, "Middle").field(m.leaf).field(m.empty).finish();
}

// The outermost of three levels: in the pretty form the leaf's text line sits at twelve spaces,
// four for each level around it.
struct Outer {
  Middle middle;
  unsigned count;
};
WriteResult debug_fmt(const Outer& o, Formatter& f) {
  return DebugStruct(f, "Outer").field("middle", o.middle).field("count", o.count).finish();
}

// The views refer to string literals, which outlive the table. A view of a temporary std::string
// would dangle by the time the loop compares it.
struct ShapeCase {
  const char* name;
  xaru_debug_testing::Rendering render;
  std::string_view plain;
  std::string_view pretty;
};

template <typename T>
xaru_debug_testing::Rendering rendering_of(const T& value) {
  // Captures a copy because the cases pass temporaries, which are gone before the loop runs. The
  // same rendering is used for both modes, so it must not alter its copy.
  return [value](Formatter& f) { return debug_fmt(value, f); };
}

// Each case pins both forms; every write of each is also refused in turn.
TEST(DebugShapes, RenderInBothForms) {
  const ShapeCase cases[] = {
      {"tuple, no fields", rendering_of(Empty{}), "Empty", "Empty"},
      {"struct, no fields", rendering_of(Closed{}), "Closed", "Closed"},
      {"tuple, one text field", rendering_of(Invalid{"cannot frame empty tile image"}),
       R"(Invalid("cannot frame empty tile image"))",
       "Invalid(\n"
       "    \"cannot frame empty tile image\",\n"
       ")"},
      {"tuple, two fields", rendering_of(Point{-1, 9'000'000'000}), "Point(-1, 9000000000)",
       "Point(\n"
       "    -1,\n"
       "    9000000000,\n"
       ")"},
      {"struct, two fields", rendering_of(Io{"read tile table", 5}),
       R"(Io { operation: "read tile table", code: 5 })",
       "Io {\n"
       "    operation: \"read tile table\",\n"
       "    code: 5,\n"
       "}"},
      // A text's escapes, its \n included, are the same in both forms.
      {"nested three levels", rendering_of(Outer{{{"a\nb\""}, {}}, 2}),
       R"(Outer { middle: Middle(Leaf { text: "a\nb\"" }, Empty), count: 2 })",
       "Outer {\n"
       "    middle: Middle(\n"
       "        Leaf {\n"
       "            text: \"a\\nb\\\"\",\n"
       "        },\n"
       "        Empty,\n"
       "    ),\n"
       "    count: 2,\n"
       "}"},
      // field_with output is indented like any other: its second line too.
      {"struct field rendered with field_with",
       [](Formatter& f) {
         // The line feed is written raw rather than as text to escape, so the plain form spans two
         // lines as well.
         return DebugStruct(f, "Table")
             .field_with("rows", [](Formatter& inner) { return inner.write("[row 1\nrow 2]"); })
             .field("size", 2)
             .finish();
       },
       "Table { rows: [row 1\nrow 2], size: 2 }",
       "Table {\n"
       "    rows: [row 1\n"
       "    row 2],\n"
       "    size: 2,\n"
       "}"},
      {"tuple field rendered with field_with",
       [](Formatter& f) {
         return DebugTuple(f, "Source")
             .field_with([](Formatter& inner) {
               // The nested builder writes to inner, not f, so its lines take the enclosing
               // field's indentation: value ends up at eight spaces.
               return DebugStruct(inner, "Code").field("value", 7).finish();
             })
             .finish();
       },
       "Source(Code { value: 7 })",
       "Source(\n"
       "    Code {\n"
       "        value: 7,\n"
       "    },\n"
       ")"},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The helper hands back the rendered text, so one call covers both the refused writes and the
    // comparison.
    EXPECT_EQ(xaru_debug_testing::expect_every_write_failure_returned(c.render, DebugMode::Plain),
              c.plain);
    EXPECT_EQ(xaru_debug_testing::expect_every_write_failure_returned(c.render, DebugMode::Pretty),
              c.pretty);
  }
}

// The convenience gives the same texts as a rendering through a formatter.
TEST(DebugShapes, ToDebugStringRendersEitherForm) {
  const Invalid value{"x"};
  // Leaves the mode out, which also pins Plain as the default.
  EXPECT_EQ(xaru_debug::to_debug_string(value), R"(Invalid("x"))");
  EXPECT_EQ(xaru_debug::to_debug_string(value, DebugMode::Pretty), "Invalid(\n    \"x\",\n)");
}

}  // namespace
