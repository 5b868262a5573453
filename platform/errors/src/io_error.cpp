/*
 * Builds, moves and reads an I/O error held as one of four variant alternatives. The factories
 * pick the alternative; kind() and debug_fmt each visit it with one overload per alternative, so a
 * new form does not compile until both handle it. An error number is stored raw, and its kind and
 * message are looked up when read.
 */
#include "xaru_errors/io_error.hpp"

#include <array>
#include <cstring>
#include <string_view>

#include "xaru_debug/debug_struct.hpp"
#include "xaru_debug/debug_tuple.hpp"

namespace xaru_errors {

namespace detail {

// Virtual, so that the record's unique_ptr<InnerError> destroys the whole InnerErrorOf<E>,
// including the error inside it.
InnerError::~InnerError() = default;

}  // namespace detail

namespace {

// The C library's message for an error number. The GNU strerror_r is thread-safe and
// returns either the buffer or a static text of its own.
std::string_view os_error_message(std::int32_t code, std::array<char, 128>& buffer) {
  // The view may point into `buffer`, so the caller must keep the buffer alive while it reads the
  // message.
  return {strerror_r(code, buffer.data(), buffer.size())};
}

}  // namespace

IoError IoError::from_os_error(std::int32_t code) { return IoError(Repr(Os{code})); }

IoError IoError::from_kind(IoErrorKind kind) { return IoError(Repr(Simple{kind})); }

IoError IoError::with_message(IoErrorKind kind, xaru_debug::StaticText message) {
  return IoError(Repr(SimpleMessage{kind, message}));
}

// The source becomes the bare kind Other, so no moved-from value is left with a null record for
// kind() or debug_fmt to dereference.
IoError::IoError(IoError&& other) noexcept
    : repr_(std::exchange(other.repr_, Repr(Simple{IoErrorKind::Other}))) {}

IoError& IoError::operator=(IoError&& other) noexcept {
  // If this value held the owned form, the assignment releases its old inner error and record.
  if (this != &other) repr_ = std::exchange(other.repr_, Repr(Simple{IoErrorKind::Other}));
  return *this;
}

IoErrorKind IoError::kind() const {
  struct Visitor {
    IoErrorKind operator()(const Os& os) const { return kind_from_os_error(os.code); }
    IoErrorKind operator()(const Simple& simple) const { return simple.kind; }
    IoErrorKind operator()(const SimpleMessage& simple) const { return simple.kind; }
    IoErrorKind operator()(const Custom& custom) const { return custom.record->kind; }
  };
  return std::visit(Visitor{}, repr_);
}

xaru_debug::WriteResult debug_fmt(const IoError& error, xaru_debug::Formatter& f) {
  struct Visitor {
    xaru_debug::Formatter& f;

    xaru_debug::WriteResult operator()(const IoError::Os& os) const {
      // Lives until the return expression has run finish(), because `message` may refer to it.
      std::array<char, 128> buffer{};
      const std::string_view message = os_error_message(os.code, buffer);
      return xaru_debug::DebugStruct(f, "Os")
          .field("code", os.code)
          .field("kind", kind_from_os_error(os.code))
          .field("message", message)
          .finish();
    }
    xaru_debug::WriteResult operator()(const IoError::Simple& simple) const {
      return xaru_debug::DebugTuple(f, "Kind").field(simple.kind).finish();
    }
    xaru_debug::WriteResult operator()(const IoError::SimpleMessage& simple) const {
      return xaru_debug::DebugStruct(f, "SimpleMessage")
          .field("kind", simple.kind)
          .field("message", simple.message)
          .finish();
    }
    xaru_debug::WriteResult operator()(const IoError::Custom& custom) const {
      const detail::CustomRecord& record = *custom.record;
      // The error field is written by the inner error itself, through the virtual debug(), so its
      // type need not be known here.
      return xaru_debug::DebugStruct(f, "Custom")
          .field("kind", record.kind)
          .field_with(
              "error",
              [&record](xaru_debug::Formatter& inner) { return record.error->debug(inner); })
          .finish();
    }
  };
  return std::visit(Visitor{f}, error.repr_);
}

}  // namespace xaru_errors
