// A test program of the runner's own: descriptors of every kind, expected-stop mode and
// flag, that pass, fail, stop, throw or are ignored, so that tests can run it as a child
// process under any command line and check its report and exit status.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <source_location>
#include <stdexcept>
#include <string>

#include "xaru_runtime/check.hpp"
#include "xaru_runtime/process_start.hpp"
#include "xaru_runtime/stop.hpp"
#include "xaru_test/run_tests.hpp"
#include "xaru_test/test_descriptor.hpp"

namespace {

using xaru_test::ExpectedStop;
using xaru_test::TestDescriptor;
using xaru_test::TestFunction;
using xaru_test::TestKind;
using xaru_test::TestResult;

// A result value whose status is not 0, as a test body that ran a failing command gives.
struct FailedCommand {
  // 3 stands for any value other than 0: check_outcome turns it into a failed test. The number
  // itself shows nowhere in the golden texts, which list tests::fails_outcome_check as FAILED
  // without a block of its own.
  [[nodiscard]] static std::int32_t status_code() { return 3; }
};

// A default-made TestResult counts as success. Many descriptors share this body, so their fields
// decide the verdict: plain it passes, but with an expected stop the same return makes the test
// fail.
TestResult passes() { return {}; }

TestResult fails_check() {
  // 3 makes the check below false. The report quotes the condition as source text, "frames == 2",
  // so renaming this constant changes the golden texts.
  const int frames = 3;
  // The golden texts hold this line's position in the file, and normalise_report replaces only the
  // column. Adding or removing lines above it means updating them.
  XARU_CHECK(frames == 2);
  return {};
}

// The text is dropped on purpose: the golden report lists this test among the failures but has no
// block with the text.
TestResult returns_failure_text() { return std::unexpected("a failure text nobody sees"); }

TestResult fails_outcome_check() { return xaru_test::check_outcome(FailedCommand{}); }

// NoValue is the counterpart of FailedCommand: check_outcome accepts it, and the report shows ok.
TestResult passes_outcome_check() { return xaru_test::check_outcome(xaru_test::NoValue{}); }

// The exception's what() text ends up in the test's block, after "ended the test with an
// exception:".
TestResult throws() { throw std::runtime_error("the device went away"); }

// An int has no what(), so the report falls back on a fixed phrase. This covers the path for
// exceptions outside std::exception.
TestResult throws_no_exception_type() { throw 42; }

// The message contains "tile table", the text tests::should_stop_with_text expects, so that test
// passes by stopping.
TestResult stops_on_tile_table() {
  xaru_runtime::stop("tile table is corrupt", std::source_location::current());
}

// Two descriptors use this body: tests::should_stop accepts any message and passes, while
// tests::should_stop_with_other_text looks for "tile table" and fails.
TestResult stops_on_something_else() {
  // The location is taken here, so the report names this line. As with the failing check above,
  // the golden texts hold its position in the file.
  xaru_runtime::stop("frame count is wrong", std::source_location::current());
}

// The order here is not the order of the reports, which go by name: doc::passes is near the end of
// this list but first in the golden texts. Adding, renaming or removing an entry changes the
// golden counts, such as 20 tests with 10 passed, 8 failed and 2 ignored, and the filtered-out
// numbers of the selection cases. The positions are written by hand; the one of
// tests::should_stop_but_returns is printed in its failure note.
constexpr TestDescriptor TEST_LIST[] = {
    {.name = "tests::passes",
     .source_path = "platform/test_runner/test/runner_program.cpp",
     .start_line = 31,
     .start_column = 12,
     .end_line = 31,
     .end_column = 18,
     .kind = TestKind::Unit,
     .function = TestFunction::plain(&passes)},
    {.name = "tests::fails_check",
     .source_path = "platform/test_runner/test/runner_program.cpp",
     .start_line = 33,
     .start_column = 12,
     .end_line = 33,
     .end_column = 23,
     .kind = TestKind::Unit,
     .function = TestFunction::plain(&fails_check)},
    {.name = "tests::returns_failure_text",
     .kind = TestKind::Unit,
     .function = TestFunction::plain(&returns_failure_text)},
    {.name = "tests::fails_outcome_check",
     .kind = TestKind::Unit,
     .function = TestFunction::plain(&fails_outcome_check)},
    {.name = "tests::passes_outcome_check",
     .kind = TestKind::Unit,
     .function = TestFunction::plain(&passes_outcome_check)},
    {.name = "tests::throws", .kind = TestKind::Unit, .function = TestFunction::plain(&throws)},
    {.name = "tests::throws_no_exception_type",
     .kind = TestKind::Unit,
     .function = TestFunction::plain(&throws_no_exception_type)},
    {.name = "tests::should_stop",
     .expected_stop = ExpectedStop::expected(),
     .kind = TestKind::Unit,
     .function = TestFunction::plain(&stops_on_something_else)},
    {.name = "tests::should_stop_but_returns",
     .source_path = "platform/test_runner/test/runner_program.cpp",
     .start_line = 31,
     .start_column = 12,
     .end_line = 31,
     .end_column = 18,
     .expected_stop = ExpectedStop::expected(),
     .kind = TestKind::Unit,
     .function = TestFunction::plain(&passes)},
    {.name = "tests::should_stop_but_returns_no_path",
     .expected_stop = ExpectedStop::expected_with_text("tile table"),
     .kind = TestKind::Unit,
     .function = TestFunction::plain(&passes)},
    {.name = "tests::should_stop_with_text",
     .expected_stop = ExpectedStop::expected_with_text("tile table"),
     .kind = TestKind::Unit,
     .function = TestFunction::plain(&stops_on_tile_table)},
    {.name = "tests::should_stop_with_other_text",
     .expected_stop = ExpectedStop::expected_with_text("tile table"),
     .kind = TestKind::Unit,
     .function = TestFunction::plain(&stops_on_something_else)},
    {.name = "tests::ignored",
     .ignore = true,
     .kind = TestKind::Unit,
     .function = TestFunction::plain(&passes)},
    {.name = "tests::ignored_with_message",
     .ignore = true,
     .ignore_message = xaru_debug::StaticText("needs a device"),
     .expected_stop = ExpectedStop::expected(),
     .kind = TestKind::Unit,
     .function = TestFunction::plain(&fails_check)},
    {.name = "tests::compile_fail",
     .compile_fail = true,
     .kind = TestKind::Unit,
     .function = TestFunction::plain(&passes)},
    {.name = "tests::no_run",
     .no_run = true,
     .kind = TestKind::Unit,
     .function = TestFunction::plain(&passes)},
    {.name = "tests::compile_fail_and_no_run",
     .compile_fail = true,
     .no_run = true,
     .kind = TestKind::Unit,
     .function = TestFunction::plain(&passes)},
    {.name = "integration::passes",
     .kind = TestKind::Integration,
     .function = TestFunction::plain(&passes)},
    {.name = "doc::passes",
     .kind = TestKind::Documentation,
     .function = TestFunction::plain(&passes)},
    {.name = "unspecified::passes", .function = TestFunction::plain(&passes)},
};

// The runner takes an array of pointers, so this builds one at compile time, sized from TEST_LIST
// so that a new entry is picked up by itself. The pointers stay valid because TEST_LIST has static
// storage.
constexpr auto TESTS = [] {
  std::array<const TestDescriptor*, std::size(TEST_LIST)> tests{};
  for (std::size_t i = 0; i < tests.size(); ++i) tests[i] = &TEST_LIST[i];
  return tests;
}();

// Takes no arguments, as run_process expects of its entry function; the command line goes to
// run_process from main.
void entry() { xaru_test::run_constant_tests(TESTS.data(), TESTS.size()); }

}  // namespace

// The value of run_process becomes the exit status that the parent test checks: 0, or 101 after a
// failure or a refused command line.
int main(int argc, char** argv) { return xaru_runtime::run_process(argc, argv, &entry); }
