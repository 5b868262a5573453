// IoError: the platform's I/O error value, in one of four forms.
//
//   auto a = xaru_errors::IoError::from_os_error(ENOENT);
//   auto b = xaru_errors::IoError::from_kind(xaru_errors::IoErrorKind::TimedOut);
//   auto c = xaru_errors::IoError::with_message(xaru_errors::IoErrorKind::InvalidData,
//                                               "tile table is truncated");
//   auto d = xaru_errors::IoError::with_error(xaru_errors::IoErrorKind::Other, some_error);
//
// Debug texts, plain form:
//   Os { code: 2, kind: NotFound, message: "No such file or directory" }
//   Kind(TimedOut)
//   SimpleMessage { kind: InvalidData, message: "tile table is truncated" }
//   Custom { kind: Other, error: <the inner error's own debug text> }
//
// Only the last form owns memory: a record holding the kind and the owner of the inner error.
// Releasing it releases the inner error, then the record.
#ifndef XARU_ERRORS_IO_ERROR_HPP_
#define XARU_ERRORS_IO_ERROR_HPP_

#include <concepts>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "xaru_debug/debug.hpp"
#include "xaru_debug/formatter.hpp"
#include "xaru_debug/static_text.hpp"
#include "xaru_debug/write_result.hpp"
#include "xaru_errors/io_error_kind.hpp"

namespace xaru_errors {

namespace detail {

/// Owns an inner error of any type behind one interface: its debug text and its release.
class InnerError {
 public:
  InnerError() = default;
  InnerError(const InnerError&) = delete;
  InnerError& operator=(const InnerError&) = delete;
  virtual ~InnerError();

  [[nodiscard]] virtual xaru_debug::WriteResult debug(xaru_debug::Formatter& f) const = 0;
};

template <typename E>
class InnerErrorOf final : public InnerError {
 public:
  explicit InnerErrorOf(E error) : error_(std::move(error)) {}

  [[nodiscard]] xaru_debug::WriteResult debug(xaru_debug::Formatter& f) const override {
    return debug_fmt(error_, f);
  }

 private:
  E error_;
};

/// The record of the owned form: the kind and the inner error it wraps.
struct CustomRecord {
  IoErrorKind kind;
  std::unique_ptr<InnerError> error;
};

}  // namespace detail

/// An error value that an inner error of the owned form may be: it has a debug text and can
/// be moved into the record. A pointer or a string view is no such value: the record would
/// own only the reference, and the text behind it could be gone before the error is read.
template <typename E>
concept InnerErrorType =
    xaru_debug::Debug<E> && std::move_constructible<E> && std::is_object_v<E> &&
    !std::is_array_v<E> && !std::is_pointer_v<E> && !std::same_as<E, std::string_view>;

/// An I/O failure. Move-only: the owned form has one owner. A moved-from value is the bare
/// kind Other.
class IoError {
 public:
  /// The operating system's error number `code` (an errno value); its kind is derived from it.
  [[nodiscard]] static IoError from_os_error(std::int32_t code);
  /// A bare kind.
  [[nodiscard]] static IoError from_kind(IoErrorKind kind);
  /// A kind with a message of static storage: only a string literal is accepted.
  [[nodiscard]] static IoError with_message(IoErrorKind kind, xaru_debug::StaticText message);
  /// A kind with an inner error of any type, which the value then owns. Allocates the record;
  /// an allocation failure ends the process.
  template <InnerErrorType E>
  [[nodiscard]] static IoError with_error(IoErrorKind kind, E error) {
    return IoError(Repr(Custom{std::make_unique<detail::CustomRecord>(
        detail::CustomRecord{kind, std::make_unique<detail::InnerErrorOf<E>>(std::move(error))})}));
  }

  IoError(IoError&& other) noexcept;
  IoError& operator=(IoError&& other) noexcept;
  IoError(const IoError&) = delete;
  IoError& operator=(const IoError&) = delete;
  ~IoError() = default;

  /// The kind of every form; for an error number, the kind derived from it.
  [[nodiscard]] IoErrorKind kind() const;

  friend xaru_debug::WriteResult debug_fmt(const IoError& error, xaru_debug::Formatter& f);

 private:
  struct Os {
    std::int32_t code;
  };
  struct Simple {
    IoErrorKind kind;
  };
  struct SimpleMessage {
    IoErrorKind kind;
    xaru_debug::StaticText message;
  };
  struct Custom {
    std::unique_ptr<detail::CustomRecord> record;
  };
  using Repr = std::variant<Os, Simple, SimpleMessage, Custom>;

  explicit IoError(Repr repr) : repr_(std::move(repr)) {}

  Repr repr_;
};

/// Writes the form's debug text (see the top of this header) in the formatter's mode; returns
/// the sink's first failure and writes nothing after it.
[[nodiscard]] xaru_debug::WriteResult debug_fmt(const IoError& error, xaru_debug::Formatter& f);

}  // namespace xaru_errors

#endif  // XARU_ERRORS_IO_ERROR_HPP_
