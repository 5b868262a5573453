// Guards for arithmetic on sizes and for ranges of buffers. A guard that trips stops the
// operation (see stop.hpp) with a message naming what failed and the caller's location.
//
//   std::size_t bytes = xaru_runtime::checked_mul(frames, frame_size);
//   std::span<std::byte> window = xaru_runtime::subrange(output, offset, frame_size);
//   xaru_runtime::copy_range(window.subspan(16, size), image.subspan(source, size));
#ifndef XARU_RUNTIME_GUARDS_HPP_
#define XARU_RUNTIME_GUARDS_HPP_

#include <array>
#include <cstddef>
#include <cstring>
#include <expected>
#include <source_location>
#include <span>
#include <type_traits>

#include "xaru_debug/formatter.hpp"
#include "xaru_debug/write_result.hpp"

namespace xaru_runtime {

using Here = std::source_location;

namespace detail {
[[noreturn]] void stop_mul_overflow(std::size_t a, std::size_t b, Here here);
[[noreturn]] void stop_add_overflow(std::size_t a, std::size_t b, Here here);
[[noreturn]] void stop_sub_overflow(std::size_t a, std::size_t b, Here here);
[[noreturn]] void stop_div_by_zero(std::size_t a, Here here);
}  // namespace detail

// The arithmetic guards are inline, with the stop out of line: they run per frame on the
// framing hot path, where a call for each one showed in the measurements.

/// a * b, or a stop when the product does not fit a size.
[[nodiscard]] inline std::size_t checked_mul(std::size_t a, std::size_t b,
                                             Here here = Here::current()) {
  std::size_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) detail::stop_mul_overflow(a, b, here);
  return product;
}
/// a + b, or a stop when the sum does not fit a size.
[[nodiscard]] inline std::size_t checked_add(std::size_t a, std::size_t b,
                                             Here here = Here::current()) {
  std::size_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) detail::stop_add_overflow(a, b, here);
  return sum;
}
/// a - b, or a stop when b > a.
[[nodiscard]] inline std::size_t checked_sub(std::size_t a, std::size_t b,
                                             Here here = Here::current()) {
  if (b > a) detail::stop_sub_overflow(a, b, here);
  return a - b;
}
/// a / b, or a stop when b is 0.
[[nodiscard]] inline std::size_t checked_div(std::size_t a, std::size_t b,
                                             Here here = Here::current()) {
  if (b == 0) detail::stop_div_by_zero(a, here);
  return a / b;
}

namespace detail {
[[noreturn]] void stop_range_outside(std::size_t offset, std::size_t length, std::size_t size,
                                     Here here);
[[noreturn]] void stop_unequal_copy(std::size_t destination, std::size_t source, Here here);
}  // namespace detail

/// The `length` elements of `range` from `offset` on, or a stop when they do not lie inside it.
template <typename T>
[[nodiscard]] std::span<T> subrange(std::span<T> range, std::size_t offset, std::size_t length,
                                    Here here = Here::current()) {
  if (offset > range.size() || length > range.size() - offset) {
    detail::stop_range_outside(offset, length, range.size(), here);
  }
  return range.subspan(offset, length);
}

/// Copies `source` into `destination` as one block; a stop when their lengths differ.
template <typename T>
  requires std::is_trivially_copyable_v<T>
void copy_range(std::span<T> destination, std::span<const std::type_identity_t<T>> source,
                Here here = Here::current()) {
  if (destination.size() != source.size()) {
    detail::stop_unequal_copy(destination.size(), source.size(), here);
  }
  if (!source.empty()) std::memcpy(destination.data(), source.data(), source.size_bytes());
}

/// Why a range could not become a fixed-size array: it held another number of elements.
struct LengthMismatch {
  std::size_t expected;
  std::size_t found;
};

/// Renders as `LengthMismatch { expected: 4, found: 3 }`.
[[nodiscard]] xaru_debug::WriteResult debug_fmt(const LengthMismatch& e, xaru_debug::Formatter& f);

/// The elements of `range` as an array of N, or LengthMismatch when it holds another number.
template <std::size_t N, typename T>
[[nodiscard]] std::expected<std::array<std::remove_const_t<T>, N>, LengthMismatch> to_array(
    std::span<T> range) {
  if (range.size() != N) return std::unexpected(LengthMismatch{N, range.size()});
  std::array<std::remove_const_t<T>, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = range[i];
  return out;
}

}  // namespace xaru_runtime

#endif  // XARU_RUNTIME_GUARDS_HPP_
