/*
 * Words the stops of size guards that tripped, and renders a LengthMismatch for debug output. The
 * functions in detail test nothing themselves: they put the operands they are given into the
 * message in decimal and pass it to stop, which throws, so control does not come back.
 */
#include "xaru_runtime/guards.hpp"

#include <string>

#include "xaru_debug/debug_struct.hpp"
#include "xaru_runtime/stop.hpp"

namespace xaru_runtime {

namespace detail {

void stop_mul_overflow(std::size_t a, std::size_t b, Here here) {
  stop("size multiplication overflowed: " + std::to_string(a) + " * " + std::to_string(b), here);
}

void stop_add_overflow(std::size_t a, std::size_t b, Here here) {
  stop("size addition overflowed: " + std::to_string(a) + " + " + std::to_string(b), here);
}

// Operands 3 and 5 read "3 - 5" in the report, not the huge value an unsigned subtraction would
// wrap to.
void stop_sub_overflow(std::size_t a, std::size_t b, Here here) {
  stop("size subtraction overflowed: " + std::to_string(a) + " - " + std::to_string(b), here);
}

void stop_div_by_zero(std::size_t a, Here here) {
  stop("size division by zero: " + std::to_string(a) + " / 0", here);
}

// Shows offset and length separately, since their sum could itself overflow.
void stop_range_outside(std::size_t offset, std::size_t length, std::size_t size, Here here) {
  stop("sub-range at offset " + std::to_string(offset) + " with length " + std::to_string(length) +
           " is out of bounds for a range of length " + std::to_string(size),
       here);
}

void stop_unequal_copy(std::size_t destination, std::size_t source, Here here) {
  stop("copy between ranges of unequal length: destination " + std::to_string(destination) +
           ", source " + std::to_string(source),
       here);
}

}  // namespace detail

xaru_debug::WriteResult debug_fmt(const LengthMismatch& e, xaru_debug::Formatter& f) {
  return xaru_debug::DebugStruct(f, "LengthMismatch")
      .field("expected", e.expected)
      .field("found", e.found)
      .finish();
}

}  // namespace xaru_runtime
