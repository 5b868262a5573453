#include <string>

#include <gtest/gtest.h>

#include "xaru_debug/debug_struct.hpp"
#include "xaru_debug/debug_tuple.hpp"
#include "xaru_debug/to_debug_string.hpp"
#include "xaru_debug_testing/failing_sink.hpp"

namespace {

using xaru_debug::DebugMode;
using xaru_debug::Formatter;
using xaru_debug::WriteResult;

struct Pair {
  std::string name;
  int count;
};

WriteResult debug_fmt(const Pair& p, Formatter& f) {
  return xaru_debug::DebugStruct(f, "Pair").field("name", p.name).field("count", p.count).finish();
}

struct Wrapped {
  Pair inner;
};

WriteResult debug_fmt(const Wrapped& w, Formatter& f) {
  return xaru_debug::DebugTuple(f, "Wrapped").field(w.inner).finish();
}

TEST(DebugShapes, StructAndTupleInBothForms) {
  const Wrapped value{{"a\"b", -3}};
  EXPECT_EQ(xaru_debug::to_debug_string(value), R"(Wrapped(Pair { name: "a\"b", count: -3 }))");
  EXPECT_EQ(xaru_debug::to_debug_string(value, DebugMode::Pretty),
            "Wrapped(\n"
            "    Pair {\n"
            "        name: \"a\\\"b\",\n"
            "        count: -3,\n"
            "    },\n"
            ")");
}

TEST(DebugShapes, EveryRefusedWriteIsReturned) {
  const Wrapped value{{"x", 1}};
  for (DebugMode mode : {DebugMode::Plain, DebugMode::Pretty}) {
    xaru_debug_testing::expect_every_write_failure_returned(
        [&](Formatter& f) { return debug_fmt(value, f); }, mode);
  }
}

}  // namespace
