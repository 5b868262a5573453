/*
 * Checks how PackageError and NotInSchema render in both modes, and which alternative a
 * PackageError holds. The rendering test walks the CASES table, makes each error anew and compares
 * its text through expect_every_write_failure_returned. The static assertions at the end hold at
 * compile time, without a test run.
 */
#include "xaru_package/package_error.hpp"

#include <cerrno>
#include <string>
#include <type_traits>
#include <variant>

#include <gtest/gtest.h>
#include <kj/exception.h>
#include <kj/string.h>

#include "xaru_debug/formatter.hpp"
#include "xaru_debug/to_debug_string.hpp"
#include "xaru_debug_testing/failing_sink.hpp"
#include "xaru_errors/io_error.hpp"
#include "xaru_errors/utf8_error.hpp"
#include "xaru_package/not_in_schema.hpp"

namespace {

using xaru_debug::DebugMode;
using xaru_debug::Formatter;
using xaru_debug_testing::expect_every_write_failure_returned;
using xaru_errors::IoError;
using xaru_errors::IoErrorKind;
using xaru_package::NotInSchema;
using xaru_package::PackageError;

// Holds a function that makes the error rather than the error itself, since a PackageError cannot
// be copied out of an initializer list. The lambdas capture nothing, so they convert to the plain
// function pointer.
struct Case {
  const char* name;
  PackageError (*make)();
  const char* plain;
  const char* pretty;
};

// Each alternative has at least one row, and a new one needs its own. In the pretty texts every
// level of nesting adds four spaces: Capnp's payload starts at four and the fields within it at
// eight. The value 65535 is the largest that NotInSchema can hold.
const Case CASES[] = {
    {"Capnp",
     [] {
       return PackageError(PackageError::Capnp{kj::Exception(
           kj::Exception::Type::FAILED, "reader.cpp", 12, kj::heapString("bad pointer"))});
     },
     R"(Capnp(Exception { type: Failed, description: "bad pointer" }))",
     "Capnp(\n"
     "    Exception {\n"
     "        type: Failed,\n"
     "        description: \"bad pointer\",\n"
     "    },\n"
     ")"},
    // Io renders in the tuple form here, around the I/O error's own text.
    {"Io of a bare kind",
     [] { return PackageError(PackageError::Io{IoError::from_kind(IoErrorKind::NotFound)}); },
     "Io(Kind(NotFound))",
     "Io(\n"
     "    Kind(\n"
     "        NotFound,\n"
     "    ),\n"
     ")"},
    {"Io of an os error number",
     [] { return PackageError(PackageError::Io{IoError::from_os_error(EACCES)}); },
     R"(Io(Os { code: 13, kind: PermissionDenied, message: "Permission denied" }))",
     "Io(\n"
     "    Os {\n"
     "        code: 13,\n"
     "        kind: PermissionDenied,\n"
     "        message: \"Permission denied\",\n"
     "    },\n"
     ")"},
    {"Utf8",
     [] { return PackageError(PackageError::Utf8{xaru_errors::Utf8Error(5, std::nullopt)}); },
     "Utf8(Utf8Error { valid_up_to: 5, error_len: None })",
     "Utf8(\n"
     "    Utf8Error {\n"
     "        valid_up_to: 5,\n"
     "        error_len: None,\n"
     "    },\n"
     ")"},
    {"SchemaEnum", [] { return PackageError(PackageError::SchemaEnum{NotInSchema(65535)}); },
     "SchemaEnum(NotInSchema(65535))",
     "SchemaEnum(\n"
     "    NotInSchema(\n"
     "        65535,\n"
     "    ),\n"
     ")"},
    {"Invalid", [] { return PackageError(PackageError::Invalid{"abc"}); }, R"(Invalid("abc"))",
     "Invalid(\n"
     "    \"abc\",\n"
     ")"},
    {"Invalid, empty", [] { return PackageError(PackageError::Invalid{""}); }, R"(Invalid(""))",
     "Invalid(\n"
     "    \"\",\n"
     ")"},
    {"Invalid, quote and line feed", [] { return PackageError(PackageError::Invalid{"a\"b\nc"}); },
     R"(Invalid("a\"b\nc"))",
     "Invalid(\n"
     "    \"a\\\"b\\nc\",\n"
     ")"},
};

TEST(PackageError, RendersEveryVariantInBothModes) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    // Built in place from the returned value, so not even a move is needed. It must outlive
    // render, which refers to it.
    const PackageError error = c.make();
    // Unqualified, unlike the call for kj::Exception: PackageError lives in xaru_package, so
    // argument-dependent lookup finds its debug_fmt.
    auto render = [&error](Formatter& f) { return debug_fmt(error, f); };
    EXPECT_EQ(expect_every_write_failure_returned(render, DebugMode::Plain), c.plain);
    EXPECT_EQ(expect_every_write_failure_returned(render, DebugMode::Pretty), c.pretty);
  }
}

TEST(PackageError, HoldsTheVariantItWasMadeFrom) {
  const PackageError error(PackageError::SchemaEnum{NotInSchema(7)});
  const auto* schema_enum = std::get_if<PackageError::SchemaEnum>(&error.variant());
  // ASSERT ends the test here, before a null pointer could be dereferenced below.
  ASSERT_NE(schema_enum, nullptr);
  EXPECT_EQ(schema_enum->error.value(), 7);
  // Counted from 0 in the order of Variant: Capnp 0, Io 1, Utf8 2, SchemaEnum 3. Reordering the
  // alternatives breaks this line.
  EXPECT_EQ(error.variant().index(), 3U);
}

// Calls the NotInSchema overload directly, without the SchemaEnum wrapper that surrounds it in
// CASES.
TEST(NotInSchema, RendersValueInDecimal) {
  const NotInSchema error(7);
  auto render = [&error](Formatter& f) { return debug_fmt(error, f); };
  EXPECT_EQ(expect_every_write_failure_returned(render, DebugMode::Plain), "NotInSchema(7)");
  EXPECT_EQ(expect_every_write_failure_returned(render, DebugMode::Pretty),
            "NotInSchema(\n"
            "    7,\n"
            ")");
}

static_assert(!std::is_polymorphic_v<PackageError>);
// Adding or removing an alternative stops the build here, the moment to bring CASES into line as
// well.
static_assert(std::variant_size_v<PackageError::Variant> == 5);

}  // namespace
