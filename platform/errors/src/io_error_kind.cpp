/*
 * Holds two mappings around the kinds: an errno value to a kind, and a kind to the name that debug
 * texts show. Writing an operating-system error uses both, first to find the kind and then to
 * print it. The first mapping loses detail, since different numbers can share a kind, so a number
 * cannot be recovered from its kind. Neither mapping keeps state.
 */
#include "xaru_errors/io_error_kind.hpp"

#include <cerrno>
#include <system_error>

namespace xaru_errors {

// The views refer to string literals, so they stay valid for the whole run. Each name is spelled
// like its enumerator and appears in debug texts as it stands, so changing one changes that
// output.
std::string_view io_error_kind_name(IoErrorKind kind) {
  // Without a default, a compiler that warns about unhandled enumerators can point out a kind
  // missing here; left out, it would be shown as Uncategorized.
  switch (kind) {
    case IoErrorKind::NotFound: return "NotFound";
    case IoErrorKind::PermissionDenied: return "PermissionDenied";
    case IoErrorKind::ConnectionRefused: return "ConnectionRefused";
    case IoErrorKind::ConnectionReset: return "ConnectionReset";
    case IoErrorKind::HostUnreachable: return "HostUnreachable";
    case IoErrorKind::NetworkUnreachable: return "NetworkUnreachable";
    case IoErrorKind::ConnectionAborted: return "ConnectionAborted";
    case IoErrorKind::NotConnected: return "NotConnected";
    case IoErrorKind::AddrInUse: return "AddrInUse";
    case IoErrorKind::AddrNotAvailable: return "AddrNotAvailable";
    case IoErrorKind::NetworkDown: return "NetworkDown";
    case IoErrorKind::BrokenPipe: return "BrokenPipe";
    case IoErrorKind::AlreadyExists: return "AlreadyExists";
    case IoErrorKind::WouldBlock: return "WouldBlock";
    case IoErrorKind::NotADirectory: return "NotADirectory";
    case IoErrorKind::IsADirectory: return "IsADirectory";
    case IoErrorKind::DirectoryNotEmpty: return "DirectoryNotEmpty";
    case IoErrorKind::ReadOnlyFilesystem: return "ReadOnlyFilesystem";
    case IoErrorKind::StaleNetworkFileHandle: return "StaleNetworkFileHandle";
    case IoErrorKind::InvalidInput: return "InvalidInput";
    case IoErrorKind::InvalidData: return "InvalidData";
    case IoErrorKind::TimedOut: return "TimedOut";
    case IoErrorKind::WriteZero: return "WriteZero";
    case IoErrorKind::StorageFull: return "StorageFull";
    case IoErrorKind::NotSeekable: return "NotSeekable";
    case IoErrorKind::FilesystemQuotaExceeded: return "FilesystemQuotaExceeded";
    case IoErrorKind::FileTooLarge: return "FileTooLarge";
    case IoErrorKind::ResourceBusy: return "ResourceBusy";
    case IoErrorKind::ExecutableFileBusy: return "ExecutableFileBusy";
    case IoErrorKind::Deadlock: return "Deadlock";
    case IoErrorKind::CrossesDevices: return "CrossesDevices";
    case IoErrorKind::TooManyLinks: return "TooManyLinks";
    case IoErrorKind::InvalidFilename: return "InvalidFilename";
    case IoErrorKind::ArgumentListTooLong: return "ArgumentListTooLong";
    case IoErrorKind::Interrupted: return "Interrupted";
    case IoErrorKind::Unsupported: return "Unsupported";
    case IoErrorKind::UnexpectedEof: return "UnexpectedEof";
    case IoErrorKind::OutOfMemory: return "OutOfMemory";
    case IoErrorKind::Other: return "Other";
    case IoErrorKind::Uncategorized: return "Uncategorized";
  }
  return "Uncategorized";  // not reached: the switch names every kind
}

// Tries the std::errc names first, then the numbers that have only a macro, and ends with
// Uncategorized. ENOENT matches no_such_file_or_directory and gives NotFound; 0 matches nothing
// and gives Uncategorized. InvalidData, WriteZero, UnexpectedEof and Other are never returned, so
// an IoError has one of these only if it was built with that kind or, for Other, moved from.
IoErrorKind kind_from_os_error(std::int32_t code) {
  // std::errc names the POSIX numbers portably. The number comes from the operating system,
  // so any value may arrive: this switch is over an open set and needs its default.
  using std::errc;
  // The enumerators of std::errc have the values of the errno macros and its underlying type is
  // int, so the cast keeps any number unchanged, named or not.
  switch (static_cast<errc>(code)) {
    case errc::no_such_file_or_directory: return IoErrorKind::NotFound;
    // EACCES and EPERM share one kind; the code field in the debug text of an IoError still tells
    // them apart.
    case errc::permission_denied:
    case errc::operation_not_permitted: return IoErrorKind::PermissionDenied;
    case errc::connection_refused: return IoErrorKind::ConnectionRefused;
    case errc::connection_reset: return IoErrorKind::ConnectionReset;
    case errc::host_unreachable: return IoErrorKind::HostUnreachable;
    case errc::network_unreachable: return IoErrorKind::NetworkUnreachable;
    case errc::connection_aborted: return IoErrorKind::ConnectionAborted;
    case errc::not_connected: return IoErrorKind::NotConnected;
    case errc::address_in_use: return IoErrorKind::AddrInUse;
    case errc::address_not_available: return IoErrorKind::AddrNotAvailable;
    case errc::network_down: return IoErrorKind::NetworkDown;
    case errc::broken_pipe: return IoErrorKind::BrokenPipe;
    case errc::file_exists: return IoErrorKind::AlreadyExists;
    // On Linux operation_would_block and resource_unavailable_try_again are one number.
    case errc::operation_would_block: return IoErrorKind::WouldBlock;
    case errc::not_a_directory: return IoErrorKind::NotADirectory;
    case errc::is_a_directory: return IoErrorKind::IsADirectory;
    case errc::directory_not_empty: return IoErrorKind::DirectoryNotEmpty;
    case errc::read_only_file_system: return IoErrorKind::ReadOnlyFilesystem;
    case errc::invalid_argument: return IoErrorKind::InvalidInput;
    case errc::timed_out: return IoErrorKind::TimedOut;
    case errc::no_space_on_device: return IoErrorKind::StorageFull;
    // ESPIPE, the error for seeking on something without a position, such as a pipe or socket.
    case errc::invalid_seek: return IoErrorKind::NotSeekable;
    case errc::file_too_large: return IoErrorKind::FileTooLarge;
    case errc::device_or_resource_busy: return IoErrorKind::ResourceBusy;
    case errc::text_file_busy: return IoErrorKind::ExecutableFileBusy;
    case errc::resource_deadlock_would_occur: return IoErrorKind::Deadlock;
    case errc::cross_device_link: return IoErrorKind::CrossesDevices;
    case errc::too_many_links: return IoErrorKind::TooManyLinks;
    case errc::filename_too_long: return IoErrorKind::InvalidFilename;
    case errc::argument_list_too_long: return IoErrorKind::ArgumentListTooLong;
    case errc::interrupted: return IoErrorKind::Interrupted;
    case errc::function_not_supported: return IoErrorKind::Unsupported;
    case errc::not_enough_memory: return IoErrorKind::OutOfMemory;
    // Breaks instead of returning, so that the macro checks below still get to see the number.
    default: break;
  }
    // Linux numbers that std::errc does not name.
#ifdef ESTALE
  if (code == ESTALE) return IoErrorKind::StaleNetworkFileHandle;
#endif
#ifdef EDQUOT
  // A plain comparison under #ifdef, because the macro need not exist on every platform; where it
  // is absent, no number gives this kind.
  if (code == EDQUOT) return IoErrorKind::FilesystemQuotaExceeded;
#endif
  // The number itself is not lost here: an IoError built from it keeps it and writes it as its
  // code.
  return IoErrorKind::Uncategorized;
}

// Goes straight to the formatter's write, so the name appears without quotes, as in `kind:
// NotFound` or `Kind(TimedOut)`.
xaru_debug::WriteResult debug_fmt(IoErrorKind kind, xaru_debug::Formatter& f) {
  return f.write(io_error_kind_name(kind));
}

}  // namespace xaru_errors
