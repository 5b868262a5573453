// A reference to text that lives for the whole run of the program: a string literal.
//
//   xaru_debug::StaticText operation = "read tile table";
//
// Text known only at run time does not convert: with `name` a std::string,
// `xaru_debug::StaticText bad = name.c_str();` does not compile.
#ifndef XARU_DEBUG_STATIC_TEXT_HPP_
#define XARU_DEBUG_STATIC_TEXT_HPP_

#include <cstddef>
#include <string_view>

namespace xaru_debug {

/// Text of static storage. It is made only from a character array known at compile time,
/// so a dangling or owned text cannot be passed by mistake; it is never freed.
class StaticText {
 public:
  /// Refers to `literal`, without its terminating NUL.
  template <std::size_t N>
  // NOLINTNEXTLINE(google-explicit-constructor): implicit by design
  consteval StaticText(const char (&literal)[N]) : text_(literal, N - 1) {
    if (literal[N - 1] != '\0') throw "a static text must be a string literal";
  }

  /// The text, valid for the whole run of the program.
  [[nodiscard]] constexpr std::string_view view() const { return text_; }

  friend constexpr bool operator==(StaticText a, StaticText b) { return a.text_ == b.text_; }

 private:
  std::string_view text_;
};

}  // namespace xaru_debug

#endif  // XARU_DEBUG_STATIC_TEXT_HPP_
