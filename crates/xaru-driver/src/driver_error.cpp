/*
 * Turns a DriverError into debug text by visiting its variant: the overload for the held
 * alternative passes its payload to a builder on the caller's formatter, and the builder's result
 * goes back unchanged.
 */
#include "xaru_driver/driver_error.hpp"

#include "xaru_debug/debug.hpp"
#include "xaru_debug/debug_struct.hpp"
#include "xaru_debug/debug_tuple.hpp"

namespace xaru_driver {

xaru_debug::WriteResult debug_fmt(const DriverError& error, xaru_debug::Formatter& f) {
  // Needs an overload for each alternative of DriverError::Variant: std::visit does not compile if
  // one is missing.
  struct Visitor {
    xaru_debug::Formatter& f;

    xaru_debug::WriteResult operator()(const DriverError::Io& io) const {
      // The order of these calls is the order of the fields in the text.
      return xaru_debug::DebugStruct(f, "Io")
          .field("operation", io.operation)
          .field("source", io.source)
          .finish();
    }
    xaru_debug::WriteResult operator()(const DriverError::Invalid& invalid) const {
      return xaru_debug::DebugTuple(f, "Invalid").field(invalid.message).finish();
    }
    xaru_debug::WriteResult operator()(const DriverError::Timeout& timeout) const {
      return xaru_debug::DebugTuple(f, "Timeout").field(timeout.message).finish();
    }
    xaru_debug::WriteResult operator()(const DriverError::Package& package) const {
      return xaru_debug::DebugTuple(f, "Package").field(package.error).finish();
    }
    xaru_debug::WriteResult operator()(const DriverError::Elf& elf) const {
      return xaru_debug::DebugTuple(f, "Elf").field(elf.error).finish();
    }
  };
  // std::visit requires the same return type from every overload.
  return std::visit(Visitor{f}, error.variant());
}

}  // namespace xaru_driver
