// The record by which a test is registered with the runner: fixed when the program is
// built, never changed at run time.
//
//   xaru_test::TestResult run_it();
//   constexpr xaru_test::TestDescriptor framing_test{
//       .name = "tests::framing_marks_final_packet",
//       .source_path = "crates/xaru-driver/src/lib.cpp",
//       .start_line = 12, .start_column = 6, .end_line = 12, .end_column = 32,
//       .kind = xaru_test::TestKind::Unit,
//       .function = xaru_test::TestFunction::plain(&run_it),
//   };
#ifndef XARU_TEST_TEST_DESCRIPTOR_HPP_
#define XARU_TEST_TEST_DESCRIPTOR_HPP_

#include <cstddef>
#include <functional>
#include <optional>

#include "xaru_debug/static_text.hpp"
#include "xaru_test/test_result.hpp"

namespace xaru_test {

/// Which duration limits apply to a test, and how the XML report groups its name.
enum class TestKind { Unit, Integration, Documentation, Unspecified };

/// Whether a test must end in a stop (a failed check) to pass.
class ExpectedStop {
 public:
  enum class Mode { NotExpected, Expected, ExpectedWithText };

  /// A normal return passes; a stop fails.
  static constexpr ExpectedStop not_expected() { return {Mode::NotExpected, ""}; }
  /// Any stop passes; a normal return fails.
  static constexpr ExpectedStop expected() { return {Mode::Expected, ""}; }
  /// Only a stop whose message contains `text` passes; a normal return fails.
  static constexpr ExpectedStop expected_with_text(xaru_debug::StaticText text) {
    return {Mode::ExpectedWithText, text};
  }

  [[nodiscard]] constexpr Mode mode() const { return mode_; }
  /// The text the stop's message must contain; empty unless mode() is ExpectedWithText.
  [[nodiscard]] constexpr xaru_debug::StaticText text() const { return text_; }

 private:
  constexpr ExpectedStop(Mode mode, xaru_debug::StaticText text) : mode_(mode), text_(text) {}

  Mode mode_;
  xaru_debug::StaticText text_;
};

/// What the runner calls to run a test: a plain function (no captured state), or a callable
/// with state that lives elsewhere. The entry for a constant test list accepts plain
/// functions only (see run_tests.hpp).
class TestFunction {
 public:
  using Plain = TestResult (*)();
  using WithState = std::function<TestResult()>;

  /// A plain function; `function` must not be null.
  static constexpr TestFunction plain(Plain function) { return {function, nullptr}; }
  /// A callable with state; it must outlive every use of the descriptor.
  static constexpr TestFunction with_state(const WithState& function) {
    return {nullptr, &function};
  }

  [[nodiscard]] constexpr bool is_plain() const { return plain_ != nullptr; }
  /// Calls the function, whichever kind it is.
  TestResult operator()() const { return plain_ != nullptr ? plain_() : (*with_state_)(); }

 private:
  constexpr TestFunction(Plain plain_function, const WithState* stateful_function)
      : plain_(plain_function), with_state_(stateful_function) {}

  Plain plain_;
  const WithState* with_state_;
};

/// One registered test. The fields stand in the order the runner's documentation gives.
struct TestDescriptor {  // NOLINT(cppcoreguidelines-pro-type-member-init): function has none
  /// The test's identity: filters match it, its thread and its report lines bear it.
  xaru_debug::StaticText name;
  /// Set: the test is not run (and is reported as ignored) unless the runner is told to.
  bool ignore = false;
  /// Shown beside an ignored test's outcome. Spell it `xaru_debug::StaticText("why")`:
  /// std::optional cannot pass a literal on to StaticText's compile-time constructor.
  std::optional<xaru_debug::StaticText> ignore_message = std::nullopt;
  /// The source file that holds the test, relative to the source tree's root; may be empty.
  xaru_debug::StaticText source_path = "";
  /// Line and column (from 1) of the first character of the test function's name.
  std::size_t start_line = 0;
  std::size_t start_column = 0;
  /// Line and column just past the name's last character.
  std::size_t end_line = 0;
  std::size_t end_column = 0;
  ExpectedStop expected_stop = ExpectedStop::not_expected();
  /// Labels only: they change nothing in how the test is run or judged.
  bool compile_fail = false;
  bool no_run = false;
  TestKind kind = TestKind::Unspecified;
  TestFunction function;
};

}  // namespace xaru_test

#endif  // XARU_TEST_TEST_DESCRIPTOR_HPP_
