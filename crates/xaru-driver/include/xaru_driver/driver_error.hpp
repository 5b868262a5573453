// DriverError: the one error type of the driver library.
//
//   #include <cerrno>                          // ENOENT
//   #include "xaru_debug/to_debug_string.hpp"  // xaru_debug::to_debug_string
//
//   xaru_driver::DriverError e(xaru_driver::DriverError::Invalid{"cannot frame empty tile image"});
//   xaru_debug::to_debug_string(e);  // Invalid("cannot frame empty tile image")
//   if (auto* invalid = std::get_if<xaru_driver::DriverError::Invalid>(&e.variant())) {
//     std::string message = invalid->message;  // "cannot frame empty tile image"
//   }
//
//   xaru_driver::DriverError io(xaru_driver::DriverError::Io{
//       "read tile table", xaru_errors::IoError::from_os_error(ENOENT)});
//   // Io { operation: "read tile table", source: Os { code: 2, ... } }
//
// Io renders with braces and its field names; every other variant as its name and its one
// payload in parentheses. Payloads render by their own debug text in the same mode.
#ifndef XARU_DRIVER_DRIVER_ERROR_HPP_
#define XARU_DRIVER_DRIVER_ERROR_HPP_

#include <string>
#include <utility>
#include <variant>

#include "xaru_debug/formatter.hpp"
#include "xaru_debug/static_text.hpp"
#include "xaru_debug/write_result.hpp"
#include "xaru_errors/elf_error.hpp"
#include "xaru_errors/io_error.hpp"
#include "xaru_package/package_error.hpp"

namespace xaru_driver {

/// Why a driver operation failed. Holds exactly one variant for its whole life and owns its
/// payload, except the static texts it refers to. It can be moved but not copied, since an I/O
/// error may own an inner error, and not assigned, since a PackageError cannot be.
class DriverError {
 public:
  /// An I/O operation failed. `operation` names it and must be a string literal.
  struct Io {
    xaru_debug::StaticText operation;
    xaru_errors::IoError source;
  };
  /// A request was refused as invalid.
  struct Invalid {
    std::string message;
  };
  /// An operation ran out of time.
  struct Timeout {
    std::string message;
  };
  /// The package library failed.
  struct Package {
    xaru_package::PackageError error;
  };
  /// The ELF object-file reader failed.
  struct Elf {
    xaru_errors::ElfError error;
  };
  using Variant = std::variant<Io, Invalid, Timeout, Package, Elf>;

  // Implicit from each variant, so a variant can be returned where a DriverError is expected.
  // NOLINTBEGIN(google-explicit-constructor): implicit on purpose, as said above
  DriverError(Io io) : variant_(std::move(io)) {}
  DriverError(Invalid invalid) : variant_(std::move(invalid)) {}
  DriverError(Timeout timeout) : variant_(std::move(timeout)) {}
  DriverError(Package package) : variant_(std::move(package)) {}
  DriverError(Elf elf) : variant_(elf) {}
  // NOLINTEND(google-explicit-constructor)

  /// The variant and its payload, for inspection with std::get_if or std::visit.
  [[nodiscard]] const Variant& variant() const { return variant_; }

 private:
  Variant variant_;
};

/// Writes the debug text (see the top of this header) in the formatter's mode; returns the
/// sink's first failure and writes nothing after it.
[[nodiscard]] xaru_debug::WriteResult debug_fmt(const DriverError& error, xaru_debug::Formatter& f);

}  // namespace xaru_driver

#endif  // XARU_DRIVER_DRIVER_ERROR_HPP_
