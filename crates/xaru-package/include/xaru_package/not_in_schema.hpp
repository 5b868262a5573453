// NotInSchema: an enumerant value that the message's schema does not list.
//
//   #include "xaru_debug/to_debug_string.hpp"  // xaru_debug::to_debug_string
//
//   xaru_package::NotInSchema e(7);
//   xaru_debug::to_debug_string(e);  // NotInSchema(7)
#ifndef XARU_PACKAGE_NOT_IN_SCHEMA_HPP_
#define XARU_PACKAGE_NOT_IN_SCHEMA_HPP_

#include <cstdint>

#include "xaru_debug/formatter.hpp"
#include "xaru_debug/write_result.hpp"

namespace xaru_package {

/// The 16-bit value of an enumerant that the schema does not list. Owns nothing.
class NotInSchema {
 public:
  explicit NotInSchema(std::uint16_t value) : value_(value) {}

  [[nodiscard]] std::uint16_t value() const { return value_; }

 private:
  std::uint16_t value_;
};

/// Writes `NotInSchema(N)`, the value in decimal.
[[nodiscard]] xaru_debug::WriteResult debug_fmt(const NotInSchema& error, xaru_debug::Formatter& f);

}  // namespace xaru_package

#endif  // XARU_PACKAGE_NOT_IN_SCHEMA_HPP_
