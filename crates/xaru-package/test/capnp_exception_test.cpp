/*
 * Checks the debug text of kj::Exception in both modes, for each kind and for an error with added
 * context. Each test wraps debug_fmt in a callable and hands it to
 * expect_every_write_failure_returned, whose result is compared with the expected text.
 */
#include "xaru_package/capnp_exception.hpp"

#include <gtest/gtest.h>
#include <kj/exception.h>
#include <kj/string.h>

#include "xaru_debug/formatter.hpp"
#include "xaru_debug_testing/failing_sink.hpp"

namespace {

using xaru_debug::DebugMode;
using xaru_debug::Formatter;
using xaru_debug_testing::expect_every_write_failure_returned;

// One exception to build, from type and description, and the exact text expected in each mode;
// name only labels a failure.
struct Case {
  const char* name;
  kj::Exception::Type type;
  const char* description;
  const char* plain;
  const char* pretty;
};

// Only the kind and the detail text appear: not the source position or the trace.
TEST(CapnpException, RendersKindAndDetailText) {
  // The disconnected row holds quotes, a backslash and a line feed, which must come out as escapes
  // so that the description stays on one line. Its plain text is a raw literal and shows the
  // output as it is; the pretty texts are ordinary literals, where each backslash of the output is
  // written twice.
  const Case cases[] = {
      {"failed", kj::Exception::Type::FAILED, "segment 3 out of bounds",
       R"(Exception { type: Failed, description: "segment 3 out of bounds" })",
       "Exception {\n"
       "    type: Failed,\n"
       "    description: \"segment 3 out of bounds\",\n"
       "}"},
      {"overloaded", kj::Exception::Type::OVERLOADED, "message too large",
       R"(Exception { type: Overloaded, description: "message too large" })",
       "Exception {\n"
       "    type: Overloaded,\n"
       "    description: \"message too large\",\n"
       "}"},
      {"disconnected, detail with escapes", kj::Exception::Type::DISCONNECTED,
       "peer \"a\\b\"\nclosed",
       R"(Exception { type: Disconnected, description: "peer \"a\\b\"\nclosed" })",
       "Exception {\n"
       "    type: Disconnected,\n"
       "    description: \"peer \\\"a\\\\b\\\"\\nclosed\",\n"
       "}"},
      {"unimplemented, empty detail", kj::Exception::Type::UNIMPLEMENTED, "",
       R"(Exception { type: Unimplemented, description: "" })",
       "Exception {\n"
       "    type: Unimplemented,\n"
       "    description: \"\",\n"
       "}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The path and the number 42 are in no expected text, so the comparison fails if the source
    // position is ever rendered.
    const kj::Exception error(c.type, "crates/xaru-package/src/reader.cpp", 42,
                              kj::heapString(c.description));
    auto render = [&error](Formatter& f) { return xaru_package::debug_fmt(error, f); };
    EXPECT_EQ(expect_every_write_failure_returned(render, DebugMode::Plain), c.plain);
    EXPECT_EQ(expect_every_write_failure_returned(render, DebugMode::Pretty), c.pretty);
  }
}

// kj lets context be added to an error as it travels; it is not the detail text.
TEST(CapnpException, LeavesOutAddedContext) {
  // Not const, because wrapContext changes the exception. The expected text is the one it would
  // have without the added context.
  kj::Exception error(kj::Exception::Type::FAILED, "reader.cpp", 7, kj::heapString("bad list"));
  error.wrapContext("caller.cpp", 9, kj::heapString("while reading tile table"));
  auto render = [&error](Formatter& f) { return xaru_package::debug_fmt(error, f); };
  EXPECT_EQ(expect_every_write_failure_returned(render, DebugMode::Plain),
            R"(Exception { type: Failed, description: "bad list" })");
}

}  // namespace
