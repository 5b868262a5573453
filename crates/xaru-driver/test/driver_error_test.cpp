/*
 * Checks the debug text of a DriverError in its plain and pretty forms, and that the error holds
 * the variant it was made from. Three tables pair a function that makes an error with its two
 * expected texts: one for the variants with a single unnamed field, one for Io and one for a
 * nested PackageError. Each table has a test that passes its entries to expect_texts, which makes
 * the error and renders it in both modes through debug_fmt. Static assertions at the end fix
 * properties of the types at build time.
 */
#include "xaru_driver/driver_error.hpp"

#include <cerrno>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include <gtest/gtest.h>
#include <kj/exception.h>
#include <kj/string.h>

#include "xaru_debug/formatter.hpp"
#include "xaru_debug/to_debug_string.hpp"
#include "xaru_debug_testing/failing_sink.hpp"
#include "xaru_errors/elf_error.hpp"
#include "xaru_errors/io_error.hpp"
#include "xaru_errors/utf8_error.hpp"
#include "xaru_package/not_in_schema.hpp"
#include "xaru_package/package_error.hpp"

namespace {

using xaru_debug::DebugMode;
using xaru_debug::Formatter;
using xaru_debug_testing::expect_every_write_failure_returned;
using xaru_driver::DriverError;
using xaru_errors::IoError;
using xaru_errors::IoErrorKind;
using xaru_package::PackageError;

// The tables hold a maker and not an error, so no DriverError exists until a test runs its case.
// The makers are plain function pointers, so their lambdas must capture nothing.
struct Case {
  const char* name;
  DriverError (*make)();
  const char* plain;
  const char* pretty;
};

// Every expected text is checked with each write refused in turn as well: the rendering must
// return the sink's failure at once and write nothing after it.
void expect_texts(const Case& c) {
  SCOPED_TRACE(c.name);
  const DriverError error = c.make();
  // debug_fmt is found through the namespaces of its arguments. The lambda borrows the error and
  // leaves it unchanged, so one error can be rendered over and over, once for each refused write
  // and in both modes.
  auto render = [&error](Formatter& f) { return debug_fmt(error, f); };
  EXPECT_EQ(expect_every_write_failure_returned(render, DebugMode::Plain), c.plain);
  EXPECT_EQ(expect_every_write_failure_returned(render, DebugMode::Pretty), c.pretty);
}

// The quoted text is escaped, so a line feed in a message never breaks the line. For example, the
// five characters a, backslash, b, line feed, c become a\\b\nc between the quotes. The pretty form
// adds four spaces per level and a comma after each field, so the text inside ElfError inside Elf
// stands at eight spaces. No line feed follows the last parenthesis.
const Case MESSAGE_CASES[] = {
    {"frame_tile's refusal of an empty image",
     [] { return DriverError(DriverError::Invalid{"cannot frame empty tile image"}); },
     R"(Invalid("cannot frame empty tile image"))",
     "Invalid(\n"
     "    \"cannot frame empty tile image\",\n"
     ")"},
    {"Invalid, empty", [] { return DriverError(DriverError::Invalid{""}); }, R"(Invalid(""))",
     "Invalid(\n"
     "    \"\",\n"
     ")"},
    {"Invalid, quote", [] { return DriverError(DriverError::Invalid{"a\"b"}); },
     R"(Invalid("a\"b"))",
     "Invalid(\n"
     "    \"a\\\"b\",\n"
     ")"},
    {"Invalid, backslash and line feed",
     [] { return DriverError(DriverError::Invalid{"a\\b\nc"}); }, R"(Invalid("a\\b\nc"))",
     "Invalid(\n"
     "    \"a\\\\b\\nc\",\n"
     ")"},
    {"Timeout", [] { return DriverError(DriverError::Timeout{"tile 17 did not answer"}); },
     R"(Timeout("tile 17 did not answer"))",
     "Timeout(\n"
     "    \"tile 17 did not answer\",\n"
     ")"},
    {"Timeout, empty", [] { return DriverError(DriverError::Timeout{""}); }, R"(Timeout(""))",
     "Timeout(\n"
     "    \"\",\n"
     ")"},
    {"Elf", [] { return DriverError(DriverError::Elf{xaru_errors::ElfError("bad magic")}); },
     R"(Elf(ElfError("bad magic")))",
     "Elf(\n"
     "    ElfError(\n"
     "        \"bad magic\",\n"
     "    ),\n"
     ")"},
};

TEST(DriverError, RendersOneFieldVariantsAsTuples) {
  // A mismatch does not end the loop: expect_texts compares with EXPECT_EQ and names the case in
  // its trace.
  for (const Case& c : MESSAGE_CASES) expect_texts(c);
}

// Io is the one variant with named fields; the operation is always quoted, even when empty,
// and the source's further lines in the pretty form are shifted by four spaces.
const Case IO_CASES[] = {
    {"bare kind, empty operation",
     [] { return DriverError(DriverError::Io{"", IoError::from_kind(IoErrorKind::TimedOut)}); },
     R"(Io { operation: "", source: Kind(TimedOut) })",
     "Io {\n"
     "    operation: \"\",\n"
     "    source: Kind(\n"
     "        TimedOut,\n"
     "    ),\n"
     "}"},
    {"os error number",
     [] { return DriverError(DriverError::Io{"open tile table", IoError::from_os_error(ENOENT)}); },
     R"(Io { operation: "open tile table", source: Os { code: 2, kind: NotFound, )"
     R"(message: "No such file or directory" } })",
     "Io {\n"
     "    operation: \"open tile table\",\n"
     "    source: Os {\n"
     "        code: 2,\n"
     "        kind: NotFound,\n"
     "        message: \"No such file or directory\",\n"
     "    },\n"
     "}"},
    {"static message, operation with escapes",
     [] {
       // The operation is escaped like a message: its two quotes and its tab come out as \" and
       // \t.
       return DriverError(DriverError::Io{
           "write \"frame\"\t0", IoError::with_message(IoErrorKind::WriteZero, "short write")});
     },
     R"(Io { operation: "write \"frame\"\t0", )"
     R"(source: SimpleMessage { kind: WriteZero, message: "short write" } })",
     "Io {\n"
     "    operation: \"write \\\"frame\\\"\\t0\",\n"
     "    source: SimpleMessage {\n"
     "        kind: WriteZero,\n"
     "        message: \"short write\",\n"
     "    },\n"
     "}"},
    {"owned inner error",
     [] {
       // The inner error is rendered by its own type's rules and goes on from the current depth:
       // Invalid opens on the error line at eight spaces, and its text stands at twelve.
       return DriverError(DriverError::Io{
           "read package", IoError::with_error(IoErrorKind::InvalidData,
                                               PackageError(PackageError::Invalid{"abc"}))});
     },
     R"(Io { operation: "read package", )"
     R"(source: Custom { kind: InvalidData, error: Invalid("abc") } })",
     "Io {\n"
     "    operation: \"read package\",\n"
     "    source: Custom {\n"
     "        kind: InvalidData,\n"
     "        error: Invalid(\n"
     "            \"abc\",\n"
     "        ),\n"
     "    },\n"
     "}"},
};

TEST(DriverError, RendersIoWithFieldNames) {
  for (const Case& c : IO_CASES) expect_texts(c);
}

// The PackageError stands whole inside Package(...), one level deeper in the pretty form;
// its Io is a tuple, unlike DriverError's own.
const Case PACKAGE_CASES[] = {
    {"Invalid",
     [] { return DriverError(DriverError::Package{PackageError(PackageError::Invalid{"abc"})}); },
     R"(Package(Invalid("abc")))",
     "Package(\n"
     "    Invalid(\n"
     "        \"abc\",\n"
     "    ),\n"
     ")"},
    {"Io",
     [] {
       // Each wrapper adds one level, so NotFound, inside Kind, Io and Package, stands at twelve
       // spaces.
       return DriverError(DriverError::Package{
           PackageError(PackageError::Io{IoError::from_kind(IoErrorKind::NotFound)})});
     },
     "Package(Io(Kind(NotFound)))",
     "Package(\n"
     "    Io(\n"
     "        Kind(\n"
     "            NotFound,\n"
     "        ),\n"
     "    ),\n"
     ")"},
    {"Capnp",
     [] {
       // The file name and the line number given to kj appear in neither text; only the type and
       // the description do.
       return DriverError(DriverError::Package{PackageError(PackageError::Capnp{kj::Exception(
           kj::Exception::Type::DISCONNECTED, "reader.cpp", 5, kj::heapString("peer gone"))})});
     },
     R"(Package(Capnp(Exception { type: Disconnected, description: "peer gone" })))",
     "Package(\n"
     "    Capnp(\n"
     "        Exception {\n"
     "            type: Disconnected,\n"
     "            description: \"peer gone\",\n"
     "        },\n"
     "    ),\n"
     ")"},
    {"Utf8",
     [] {
       // The second number is shown as an optional value, and Some opens a level of its own in the
       // pretty form, which puts the 1 at sixteen spaces.
       return DriverError(
           DriverError::Package{PackageError(PackageError::Utf8{xaru_errors::Utf8Error(3, 1)})});
     },
     "Package(Utf8(Utf8Error { valid_up_to: 3, error_len: Some(1) }))",
     "Package(\n"
     "    Utf8(\n"
     "        Utf8Error {\n"
     "            valid_up_to: 3,\n"
     "            error_len: Some(\n"
     "                1,\n"
     "            ),\n"
     "        },\n"
     "    ),\n"
     ")"},
    {"SchemaEnum",
     [] {
       return DriverError(DriverError::Package{
           PackageError(PackageError::SchemaEnum{xaru_package::NotInSchema(7)})});
     },
     "Package(SchemaEnum(NotInSchema(7)))",
     "Package(\n"
     "    SchemaEnum(\n"
     "        NotInSchema(\n"
     "            7,\n"
     "        ),\n"
     "    ),\n"
     ")"},
};

TEST(DriverError, RendersPackageErrorInside) {
  for (const Case& c : PACKAGE_CASES) expect_texts(c);
}

TEST(DriverError, HoldsTheVariantItWasMadeFrom) {
  const DriverError error(DriverError::Invalid{"cannot frame empty tile image"});
  const auto* invalid = std::get_if<DriverError::Invalid>(&error.variant());
  // get_if gives null for any other variant, so the test must stop here before the message is read
  // through the pointer.
  ASSERT_NE(invalid, nullptr);
  EXPECT_EQ(invalid->message, "cannot frame empty tile image");
  // to_debug_string gives the plain form, the same text as the first entry of MESSAGE_CASES.
  EXPECT_EQ(xaru_debug::to_debug_string(error), R"(Invalid("cannot frame empty tile image"))");
}

// The operation must be a string literal: a pointer or an owned text does not convert.
static_assert(!std::is_constructible_v<DriverError::Io, const char*, IoError>);
// Releasing an Io does not free its operation, so a text that could end before the error must not
// get in.
static_assert(!std::is_constructible_v<DriverError::Io, std::string, IoError>);
// The counterpart of the two refusals above, which would also hold if Io could not be made from
// two arguments at all.
static_assert(std::is_constructible_v<DriverError::Io, xaru_debug::StaticText, IoError>);

// The kind of error is told by the variant alone; a virtual function added to the class stops the
// build here.
static_assert(!std::is_polymorphic_v<DriverError>);
// Pins Io at index 0 and Elf at index 4 of the variant. Moving either stops the build; a swap
// among the alternatives between them does not.
static_assert(std::is_same_v<std::variant_alternative_t<0, DriverError::Variant>, DriverError::Io>);
static_assert(
    std::is_same_v<std::variant_alternative_t<4, DriverError::Variant>, DriverError::Elf>);

}  // namespace
