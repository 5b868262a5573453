// The debug text of the Cap'n Proto library's error value, kj::Exception.
//
//   kj::Exception e(kj::Exception::Type::FAILED, __FILE__, __LINE__, kj::str("bad segment"));
//   (void)xaru_package::debug_fmt(e, f);  // Exception { type: Failed, description: "bad segment" }
//
// Only the kind and the detail text are rendered; the source position and trace that kj keeps
// beside them are left out. kj's namespace is not ours, so the rendering lives here and is
// called by name rather than found by argument-dependent lookup.
#ifndef XARU_PACKAGE_CAPNP_EXCEPTION_HPP_
#define XARU_PACKAGE_CAPNP_EXCEPTION_HPP_

#include <string_view>

#include <kj/exception.h>

#include "xaru_debug/formatter.hpp"
#include "xaru_debug/write_result.hpp"

namespace xaru_package {

/// The kind's name as written in debug texts: Failed, Overloaded, Disconnected, Unimplemented.
[[nodiscard]] std::string_view capnp_exception_type_name(kj::Exception::Type type);

/// Writes `Exception { type: <kind>, description: "<detail text>" }` in the formatter's mode.
[[nodiscard]] xaru_debug::WriteResult debug_fmt(const kj::Exception& error,
                                                xaru_debug::Formatter& f);

}  // namespace xaru_package

#endif  // XARU_PACKAGE_CAPNP_EXCEPTION_HPP_
