/*
 * Checks how an IoError renders, reports its kind and moves, and how IoErrorKind values are named
 * and derived from error numbers. The text cases flow from a table through render_both, which
 * feeds debug_fmt to a helper that refuses writes one after another and then yields the full text
 * to compare. TileTableError stands for a caller's own error type and serves the rendering, kind
 * and move tests. Rules about which arguments and operations are refused are static assertions, so
 * breaking one stops the build instead of failing a test. The tests share only constant data and
 * may run in any order.
 */
#include "xaru_errors/io_error.hpp"

#include <cerrno>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "xaru_debug/debug_tuple.hpp"
#include "xaru_debug/formatter.hpp"
#include "xaru_debug/to_debug_string.hpp"
#include "xaru_debug_testing/failing_sink.hpp"
#include "xaru_errors/io_error_kind.hpp"
#include "xaru_errors/utf8_error.hpp"

namespace {

using xaru_debug::DebugMode;
using xaru_debug::Formatter;
using xaru_debug_testing::expect_every_write_failure_returned;
using xaru_errors::IoError;
using xaru_errors::IoErrorKind;
using xaru_errors::Utf8Error;

// An inner error of a type that the platform knows nothing about.
struct TileTableError {
  std::string detail;
};
// Lives in the same namespace as TileTableError so that argument-dependent lookup finds it when
// IoError renders an inner error. The result of finish() is returned because a refused write has
// to travel back to the caller, which render_both checks.
xaru_debug::WriteResult debug_fmt(const TileTableError& e, Formatter& f) {
  return xaru_debug::DebugTuple(f, "TileTableError").field(e.detail).finish();
}

// Renders in both modes, each write refused in turn, and returns the two full texts.
std::pair<std::string, std::string> render_both(const IoError& error) {
  // Captures the error by reference, which holds because both helper calls finish before
  // render_both returns. The helper can run it repeatedly, since rendering only reads the const
  // error.
  auto render = [&error](Formatter& f) { return debug_fmt(error, f); };
  return {expect_every_write_failure_returned(render, DebugMode::Plain),
          expect_every_write_failure_returned(render, DebugMode::Pretty)};
}

struct TextCase {
  const char* name;
  // A function pointer, not a stored error: captureless lambdas convert to it, no IoError is built
  // during static initialization, and each use of a row gets a fresh value.
  IoError (*make)();
  const char* plain;
  const char* pretty;
};

// Pretty texts indent by four spaces per level and end each field with a comma, the last one
// included. The Os rows depend on the platform: they expect ENOENT to be 2 and the message wording
// of glibc, also for a number it does not know, such as -7. In the raw strings a backslash is a
// real character of the output, so the quotes and the tab of the static message must come out
// escaped.
const TextCase TEXT_CASES[] = {
    {"os error number", [] { return IoError::from_os_error(ENOENT); },
     R"(Os { code: 2, kind: NotFound, message: "No such file or directory" })",
     "Os {\n"
     "    code: 2,\n"
     "    kind: NotFound,\n"
     "    message: \"No such file or directory\",\n"
     "}"},
    {"unknown os error number", [] { return IoError::from_os_error(-7); },
     R"(Os { code: -7, kind: Uncategorized, message: "Unknown error -7" })",
     "Os {\n"
     "    code: -7,\n"
     "    kind: Uncategorized,\n"
     "    message: \"Unknown error -7\",\n"
     "}"},
    {"bare kind", [] { return IoError::from_kind(IoErrorKind::TimedOut); }, "Kind(TimedOut)",
     "Kind(\n"
     "    TimedOut,\n"
     ")"},
    {"kind with static message",
     [] { return IoError::with_message(IoErrorKind::InvalidData, "tile \"table\"\ttruncated"); },
     R"(SimpleMessage { kind: InvalidData, message: "tile \"table\"\ttruncated" })",
     "SimpleMessage {\n"
     "    kind: InvalidData,\n"
     "    message: \"tile \\\"table\\\"\\ttruncated\",\n"
     "}"},
    {"kind with empty static message", [] { return IoError::with_message(IoErrorKind::Other, ""); },
     R"(SimpleMessage { kind: Other, message: "" })",
     "SimpleMessage {\n"
     "    kind: Other,\n"
     "    message: \"\",\n"
     "}"},
    {"kind with inner error of any type",
     [] { return IoError::with_error(IoErrorKind::Other, TileTableError{"row 3"}); },
     R"(Custom { kind: Other, error: TileTableError("row 3") })",
     "Custom {\n"
     "    kind: Other,\n"
     "    error: TileTableError(\n"
     "        \"row 3\",\n"
     "    ),\n"
     "}"},
    {"inner error that is itself an I/O error",
     [] {
       // Wraps twice: Utf8Error(3, 1) goes into an Other error, which goes into an InvalidData
       // error. The expected text keeps both Custom levels, so with_error must not merge an inner
       // IoError into the outer one. The pretty form nests deepest here, with the 1 inside Some at
       // 16 spaces.
       return IoError::with_error(IoErrorKind::InvalidData,
                                  IoError::with_error(IoErrorKind::Other, Utf8Error(3, 1)));
     },
     "Custom { kind: InvalidData, error: Custom { kind: Other, error: Utf8Error { valid_up_to: "
     "3, error_len: Some(1) } } }",
     "Custom {\n"
     "    kind: InvalidData,\n"
     "    error: Custom {\n"
     "        kind: Other,\n"
     "        error: Utf8Error {\n"
     "            valid_up_to: 3,\n"
     "            error_len: Some(\n"
     "                1,\n"
     "            ),\n"
     "        },\n"
     "    },\n"
     "}"},
};

TEST(IoError, RendersEachFormInBothModes) {
  for (const TextCase& c : TEXT_CASES) {
    // Adds the row's name to failures reported in this iteration, which the shared assertions
    // below could not tell apart otherwise.
    SCOPED_TRACE(c.name);
    const IoError error = c.make();
    const auto [plain, pretty] = render_both(error);
    EXPECT_EQ(plain, c.plain);
    EXPECT_EQ(pretty, c.pretty);
  }
}

// The Os form is given no kind, so its answer has to come from the number: EACCES gives
// PermissionDenied. The other three forms must return the kind they were built with. Each check
// expects a different kind, so a fixed answer could not pass.
TEST(IoError, KindOfEachForm) {
  EXPECT_EQ(IoError::from_os_error(EACCES).kind(), IoErrorKind::PermissionDenied);
  EXPECT_EQ(IoError::from_kind(IoErrorKind::BrokenPipe).kind(), IoErrorKind::BrokenPipe);
  EXPECT_EQ(IoError::with_message(IoErrorKind::WriteZero, "short write").kind(),
            IoErrorKind::WriteZero);
  EXPECT_EQ(IoError::with_error(IoErrorKind::UnexpectedEof, TileTableError{"x"}).kind(),
            IoErrorKind::UnexpectedEof);
}

// The moved-to value owns the inner error; the moved-from one is left a bare kind that
// renders and releases safely.
TEST(IoError, MoveHandsOverTheInnerError) {
  // Follows one inner error through a move construction and then a move assignment. Both
  // moved-from values must keep the kind Other while losing the TileTableError. When the test
  // ends, all three objects are destroyed with only `assigned` still holding the inner error.
  IoError source = IoError::with_error(IoErrorKind::Other, TileTableError{"row 3"});
  IoError target(std::move(source));
  EXPECT_EQ(xaru_debug::to_debug_string(target),
            R"(Custom { kind: Other, error: TileTableError("row 3") })");
  // NOLINTNEXTLINE(bugprone-use-after-move): the moved-from state is under test
  EXPECT_EQ(xaru_debug::to_debug_string(source), "Kind(Other)");

  // Starts with a different form and a different kind, so the check after the assignment shows
  // that both were replaced.
  IoError assigned = IoError::from_kind(IoErrorKind::NotFound);
  assigned = std::move(target);
  EXPECT_EQ(xaru_debug::to_debug_string(assigned),
            R"(Custom { kind: Other, error: TileTableError("row 3") })");
  // NOLINTNEXTLINE(bugprone-use-after-move): the moved-from state is under test
  EXPECT_EQ(xaru_debug::to_debug_string(target), "Kind(Other)");
}

// The static-message form takes string literals only: a pointer or an owned text that could
// dangle does not compile.
template <typename Message>
concept MessageAccepted =
    requires(Message message) { IoError::with_message(IoErrorKind::Other, message); };
// The concept only asks whether the call is well formed, so a refused type yields false instead of
// a compile error. That literals are accepted is shown by the with_message rows of TEXT_CASES,
// which would not compile otherwise.
static_assert(!MessageAccepted<const char*>);
static_assert(!MessageAccepted<std::string>);
static_assert(!MessageAccepted<std::string_view>);

// The owned form owns its inner error: a pointer or a view, which would own nothing of the
// text they show, is refused.
template <typename Inner>
concept InnerErrorAccepted =
    requires(Inner inner) { IoError::with_error(IoErrorKind::Other, std::move(inner)); };
static_assert(InnerErrorAccepted<TileTableError>);
// A plain string is accepted although it is no error type: it owns its characters.
static_assert(InnerErrorAccepted<std::string>);
static_assert(!InnerErrorAccepted<const char*>);
static_assert(!InnerErrorAccepted<std::string_view>);
// TileTableError itself is accepted above, so it is the pointer that is refused here, not the type
// it points to.
static_assert(!InnerErrorAccepted<const TileTableError*>);

// std::copy_constructible also requires move construction, so this alone would hold for a type
// that cannot move at all; the next assertion rules that out.
static_assert(!std::copy_constructible<IoError>, "the owned form has one owner");
// With copying ruled out, std::vector would have to use even a throwing move when it grows and
// would lose its strong exception guarantee.
static_assert(std::is_nothrow_move_constructible_v<IoError>);

// Every kind, in declaration order, with its name in debug texts.
TEST(IoErrorKind, NamesEveryKind) {
  struct NameCase {
    IoErrorKind kind;
    std::string_view name;
  };
  const NameCase cases[] = {
      {IoErrorKind::NotFound, "NotFound"},
      {IoErrorKind::PermissionDenied, "PermissionDenied"},
      {IoErrorKind::ConnectionRefused, "ConnectionRefused"},
      {IoErrorKind::ConnectionReset, "ConnectionReset"},
      {IoErrorKind::HostUnreachable, "HostUnreachable"},
      {IoErrorKind::NetworkUnreachable, "NetworkUnreachable"},
      {IoErrorKind::ConnectionAborted, "ConnectionAborted"},
      {IoErrorKind::NotConnected, "NotConnected"},
      {IoErrorKind::AddrInUse, "AddrInUse"},
      {IoErrorKind::AddrNotAvailable, "AddrNotAvailable"},
      {IoErrorKind::NetworkDown, "NetworkDown"},
      {IoErrorKind::BrokenPipe, "BrokenPipe"},
      {IoErrorKind::AlreadyExists, "AlreadyExists"},
      {IoErrorKind::WouldBlock, "WouldBlock"},
      {IoErrorKind::NotADirectory, "NotADirectory"},
      {IoErrorKind::IsADirectory, "IsADirectory"},
      {IoErrorKind::DirectoryNotEmpty, "DirectoryNotEmpty"},
      {IoErrorKind::ReadOnlyFilesystem, "ReadOnlyFilesystem"},
      {IoErrorKind::StaleNetworkFileHandle, "StaleNetworkFileHandle"},
      {IoErrorKind::InvalidInput, "InvalidInput"},
      {IoErrorKind::InvalidData, "InvalidData"},
      {IoErrorKind::TimedOut, "TimedOut"},
      {IoErrorKind::WriteZero, "WriteZero"},
      {IoErrorKind::StorageFull, "StorageFull"},
      {IoErrorKind::NotSeekable, "NotSeekable"},
      {IoErrorKind::FilesystemQuotaExceeded, "FilesystemQuotaExceeded"},
      {IoErrorKind::FileTooLarge, "FileTooLarge"},
      {IoErrorKind::ResourceBusy, "ResourceBusy"},
      {IoErrorKind::ExecutableFileBusy, "ExecutableFileBusy"},
      {IoErrorKind::Deadlock, "Deadlock"},
      {IoErrorKind::CrossesDevices, "CrossesDevices"},
      {IoErrorKind::TooManyLinks, "TooManyLinks"},
      {IoErrorKind::InvalidFilename, "InvalidFilename"},
      {IoErrorKind::ArgumentListTooLong, "ArgumentListTooLong"},
      {IoErrorKind::Interrupted, "Interrupted"},
      {IoErrorKind::Unsupported, "Unsupported"},
      {IoErrorKind::UnexpectedEof, "UnexpectedEof"},
      {IoErrorKind::OutOfMemory, "OutOfMemory"},
      {IoErrorKind::Other, "Other"},
      {IoErrorKind::Uncategorized, "Uncategorized"},
  };
  // Ties the table to the enum: Uncategorized has the value 39 and the table 40 rows. It has to
  // stay the last enumerator, because a kind added before it breaks the build until it gets a row,
  // while one added after it would go unnoticed.
  static_assert(std::size(cases) == static_cast<std::size_t>(IoErrorKind::Uncategorized) + 1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const NameCase& c = cases[i];
    SCOPED_TRACE(c.name);
    // Row i must hold the kind with value i, for example WriteZero at 22. Together with the size
    // check this means that no kind is missing, repeated or out of order.
    EXPECT_EQ(c.kind, static_cast<IoErrorKind>(i));
    EXPECT_EQ(xaru_errors::io_error_kind_name(c.kind), c.name);
    EXPECT_EQ(xaru_debug::to_debug_string(c.kind), c.name);
    // A kind has no fields to spread over lines, so the pretty text is the same bare name.
    EXPECT_EQ(xaru_debug::to_debug_string(c.kind, DebugMode::Pretty), c.name);
  }
}

struct KindCase {
  // Signed, so that the table can hold numbers that no system call reports, such as -1.
  std::int32_t code;
  IoErrorKind kind;
};

// Every error number that has a kind of its own, and some that have none.
TEST(IoErrorKind, FromOsErrorNumber) {
  // Several numbers may share a kind, as EACCES and EPERM do. EAGAIN and EWOULDBLOCK are the same
  // number on Linux, so their rows must agree. The last four rows cover zero, a real number
  // without a kind of its own (EIO) and values outside the known range; they must give
  // Uncategorized rather than fail. InvalidData, WriteZero, UnexpectedEof and Other have no row,
  // as no number listed here leads to them.
  const KindCase cases[] = {
      {ENOENT, IoErrorKind::NotFound},
      {EACCES, IoErrorKind::PermissionDenied},
      {EPERM, IoErrorKind::PermissionDenied},
      {ECONNREFUSED, IoErrorKind::ConnectionRefused},
      {ECONNRESET, IoErrorKind::ConnectionReset},
      {EHOSTUNREACH, IoErrorKind::HostUnreachable},
      {ENETUNREACH, IoErrorKind::NetworkUnreachable},
      {ECONNABORTED, IoErrorKind::ConnectionAborted},
      {ENOTCONN, IoErrorKind::NotConnected},
      {EADDRINUSE, IoErrorKind::AddrInUse},
      {EADDRNOTAVAIL, IoErrorKind::AddrNotAvailable},
      {ENETDOWN, IoErrorKind::NetworkDown},
      {EPIPE, IoErrorKind::BrokenPipe},
      {EEXIST, IoErrorKind::AlreadyExists},
      {EAGAIN, IoErrorKind::WouldBlock},
      {EWOULDBLOCK, IoErrorKind::WouldBlock},
      {ENOTDIR, IoErrorKind::NotADirectory},
      {EISDIR, IoErrorKind::IsADirectory},
      {ENOTEMPTY, IoErrorKind::DirectoryNotEmpty},
      {EROFS, IoErrorKind::ReadOnlyFilesystem},
      {ESTALE, IoErrorKind::StaleNetworkFileHandle},
      {EINVAL, IoErrorKind::InvalidInput},
      {ETIMEDOUT, IoErrorKind::TimedOut},
      {ENOSPC, IoErrorKind::StorageFull},
      {ESPIPE, IoErrorKind::NotSeekable},
      {EDQUOT, IoErrorKind::FilesystemQuotaExceeded},
      {EFBIG, IoErrorKind::FileTooLarge},
      {EBUSY, IoErrorKind::ResourceBusy},
      {ETXTBSY, IoErrorKind::ExecutableFileBusy},
      {EDEADLK, IoErrorKind::Deadlock},
      {EXDEV, IoErrorKind::CrossesDevices},
      {EMLINK, IoErrorKind::TooManyLinks},
      {ENAMETOOLONG, IoErrorKind::InvalidFilename},
      {E2BIG, IoErrorKind::ArgumentListTooLong},
      {EINTR, IoErrorKind::Interrupted},
      {ENOSYS, IoErrorKind::Unsupported},
      {ENOMEM, IoErrorKind::OutOfMemory},
      {0, IoErrorKind::Uncategorized},
      {EIO, IoErrorKind::Uncategorized},
      {-1, IoErrorKind::Uncategorized},
      {100000, IoErrorKind::Uncategorized},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(xaru_errors::kind_from_os_error(c.code), c.kind);
  }
}

}  // namespace
