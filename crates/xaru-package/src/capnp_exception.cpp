/*
 * Renders a kj::Exception through DebugStruct, which lays out the two fields for the formatter's
 * mode.
 */
#include "xaru_package/capnp_exception.hpp"

#include "xaru_debug/debug.hpp"
#include "xaru_debug/debug_struct.hpp"

namespace xaru_package {

std::string_view capnp_exception_type_name(kj::Exception::Type type) {
  switch (type) {
    case kj::Exception::Type::FAILED: return "Failed";
    case kj::Exception::Type::OVERLOADED: return "Overloaded";
    case kj::Exception::Type::DISCONNECTED: return "Disconnected";
    case kj::Exception::Type::UNIMPLEMENTED: return "Unimplemented";
  }
  return "Failed";  // not reached: the switch names every kind
}

xaru_debug::WriteResult debug_fmt(const kj::Exception& error, xaru_debug::Formatter& f) {
  // Refers to characters that the exception owns, so it must not outlive error.
  const kj::StringPtr description = error.getDescription();
  const kj::Exception::Type type = error.getType();
  return xaru_debug::DebugStruct(f, "Exception")
      .field_with("type",
                  [type](xaru_debug::Formatter& inner) {
                    // Written straight to the formatter so that the kind stays a bare word; the
                    // description, given as a string field, comes out quoted and escaped.
                    return inner.write(capnp_exception_type_name(type));
                  })
      .field("description", std::string_view(description.begin(), description.size()))
      .finish();
}

}  // namespace xaru_package
