/*
 * Renders a PackageError by visiting its variant: the overload for the held alternative wraps the
 * payload in a one-field DebugTuple and hands its result back. An alternative without an overload
 * does not compile.
 */
#include "xaru_package/package_error.hpp"

#include "xaru_debug/debug.hpp"
#include "xaru_debug/debug_tuple.hpp"
#include "xaru_package/capnp_exception.hpp"

namespace xaru_package {

xaru_debug::WriteResult debug_fmt(const PackageError& error, xaru_debug::Formatter& f) {
  struct Visitor {
    xaru_debug::Formatter& f;

    xaru_debug::WriteResult operator()(const PackageError::Capnp& capnp) const {
      const kj::Exception& exception = capnp.error;
      // kj's namespace holds no debug_fmt for this type, so the callback names the one in
      // xaru_package. The captured reference stays valid because error outlives the whole
      // expression.
      return xaru_debug::DebugTuple(f, "Capnp")
          .field_with([&exception](xaru_debug::Formatter& inner) {
            return xaru_package::debug_fmt(exception, inner);
          })
          .finish();
    }
    xaru_debug::WriteResult operator()(const PackageError::Io& io) const {
      return xaru_debug::DebugTuple(f, "Io").field(io.error).finish();
    }
    xaru_debug::WriteResult operator()(const PackageError::Utf8& utf8) const {
      return xaru_debug::DebugTuple(f, "Utf8").field(utf8.error).finish();
    }
    xaru_debug::WriteResult operator()(const PackageError::SchemaEnum& schema_enum) const {
      return xaru_debug::DebugTuple(f, "SchemaEnum").field(schema_enum.error).finish();
    }
    xaru_debug::WriteResult operator()(const PackageError::Invalid& invalid) const {
      return xaru_debug::DebugTuple(f, "Invalid").field(invalid.message).finish();
    }
  };
  return std::visit(Visitor{f}, error.variant());
}

}  // namespace xaru_package
