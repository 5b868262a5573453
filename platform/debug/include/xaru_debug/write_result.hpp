// The outcome of writing text to a sink: success, or the sink's own failure.
//
//   xaru_debug::WriteResult r = sink.write("abc");
//   if (!r) return r;  // pass the sink's failure on unchanged
#ifndef XARU_DEBUG_WRITE_RESULT_HPP_
#define XARU_DEBUG_WRITE_RESULT_HPP_

#include <expected>
#include <system_error>

namespace xaru_debug {

/// Why a sink refused a write. Renderings hand it back exactly as the sink gave it.
struct WriteError {
  std::error_code code;

  friend bool operator==(const WriteError&, const WriteError&) = default;
};

/// Success, or the failure of the first write that failed.
using WriteResult = std::expected<void, WriteError>;

}  // namespace xaru_debug

#endif  // XARU_DEBUG_WRITE_RESULT_HPP_
