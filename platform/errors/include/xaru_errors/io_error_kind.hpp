// The fixed list of I/O error kinds, and the kind that an operating-system error number means.
//
//   #include "xaru_debug/to_debug_string.hpp"  // xaru_debug::to_debug_string
//
//   xaru_errors::IoErrorKind kind = xaru_errors::kind_from_os_error(ENOENT);  // NotFound
//   xaru_debug::to_debug_string(kind);                                      // NotFound
#ifndef XARU_ERRORS_IO_ERROR_KIND_HPP_
#define XARU_ERRORS_IO_ERROR_KIND_HPP_

#include <cstdint>
#include <string_view>

#include "xaru_debug/formatter.hpp"
#include "xaru_debug/write_result.hpp"

namespace xaru_errors {

/// What went wrong in an I/O operation, coarse enough to act on.
enum class IoErrorKind {
  NotFound,
  PermissionDenied,
  ConnectionRefused,
  ConnectionReset,
  HostUnreachable,
  NetworkUnreachable,
  ConnectionAborted,
  NotConnected,
  AddrInUse,
  AddrNotAvailable,
  NetworkDown,
  BrokenPipe,
  AlreadyExists,
  WouldBlock,
  NotADirectory,
  IsADirectory,
  DirectoryNotEmpty,
  ReadOnlyFilesystem,
  StaleNetworkFileHandle,
  InvalidInput,
  InvalidData,
  TimedOut,
  WriteZero,
  StorageFull,
  NotSeekable,
  FilesystemQuotaExceeded,
  FileTooLarge,
  ResourceBusy,
  ExecutableFileBusy,
  Deadlock,
  CrossesDevices,
  TooManyLinks,
  InvalidFilename,
  ArgumentListTooLong,
  Interrupted,
  Unsupported,
  UnexpectedEof,
  OutOfMemory,
  /// A failure of the program's own that fits no other kind.
  Other,
  /// An operating-system error number that maps to no kind above.
  Uncategorized,
};

/// The kind's name as written in debug texts, e.g. "NotFound".
[[nodiscard]] std::string_view io_error_kind_name(IoErrorKind kind);

/// The kind that the operating-system error number `code` (an errno value) stands for;
/// Uncategorized for a number that none of the kinds covers, including unknown numbers.
[[nodiscard]] IoErrorKind kind_from_os_error(std::int32_t code);

/// Writes the kind's name, the same in both modes.
[[nodiscard]] xaru_debug::WriteResult debug_fmt(IoErrorKind kind, xaru_debug::Formatter& f);

}  // namespace xaru_errors

#endif  // XARU_ERRORS_IO_ERROR_KIND_HPP_
