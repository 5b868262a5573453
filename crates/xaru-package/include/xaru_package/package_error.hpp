// PackageError: the error type of the package library.
//
//   #include "xaru_debug/to_debug_string.hpp"  // xaru_debug::to_debug_string
//
//   xaru_package::PackageError e(xaru_package::PackageError::Invalid{"abc"});
//   xaru_debug::to_debug_string(e);                               // Invalid("abc")
//   xaru_debug::to_debug_string(e, xaru_debug::DebugMode::Pretty);
//   // Invalid(
//   //     "abc",
//   // )
//   if (auto* invalid = std::get_if<xaru_package::PackageError::Invalid>(&e.variant())) {
//     std::string message = invalid->message;  // "abc"
//   }
//
// Every variant renders as its name and its one payload in parentheses; the payload's text is
// the payload's own debug text in the same mode.
#ifndef XARU_PACKAGE_PACKAGE_ERROR_HPP_
#define XARU_PACKAGE_PACKAGE_ERROR_HPP_

#include <string>
#include <utility>
#include <variant>

#include <kj/exception.h>

#include "xaru_debug/formatter.hpp"
#include "xaru_debug/write_result.hpp"
#include "xaru_errors/io_error.hpp"
#include "xaru_errors/utf8_error.hpp"
#include "xaru_package/not_in_schema.hpp"

namespace xaru_package {

/// Why a package operation failed. Holds exactly one variant for its whole life and owns its
/// payload. It can be moved but not copied, since an I/O error may own an inner error, and not
/// assigned, since kj::Exception cannot be.
class PackageError {
 public:
  /// A failure reported by the Cap'n Proto library; owns its detail text.
  struct Capnp {
    kj::Exception error;
  };
  /// An I/O failure.
  struct Io {
    xaru_errors::IoError error;
  };
  /// A text that is not valid UTF-8.
  struct Utf8 {
    xaru_errors::Utf8Error error;
  };
  /// An enumerant value that the schema does not list.
  struct SchemaEnum {
    NotInSchema error;
  };
  /// A failure described by a message.
  struct Invalid {
    std::string message;
  };
  using Variant = std::variant<Capnp, Io, Utf8, SchemaEnum, Invalid>;

  // Implicit from each variant, so a variant can be returned where a PackageError is expected.
  // NOLINTBEGIN(google-explicit-constructor): implicit on purpose, as said above
  PackageError(Capnp capnp) : variant_(std::move(capnp)) {}
  PackageError(Io io) : variant_(std::move(io)) {}
  PackageError(Utf8 utf8) : variant_(utf8) {}
  PackageError(SchemaEnum schema_enum) : variant_(schema_enum) {}
  PackageError(Invalid invalid) : variant_(std::move(invalid)) {}
  // NOLINTEND(google-explicit-constructor)

  /// The variant and its payload, for inspection with std::get_if or std::visit.
  [[nodiscard]] const Variant& variant() const { return variant_; }

 private:
  Variant variant_;
};

/// Writes `Name(payload)`, or in the pretty form the payload on its own indented line with a
/// trailing comma; returns the sink's first failure and writes nothing after it.
[[nodiscard]] xaru_debug::WriteResult debug_fmt(const PackageError& error,
                                                xaru_debug::Formatter& f);

}  // namespace xaru_package

#endif  // XARU_PACKAGE_PACKAGE_ERROR_HPP_
