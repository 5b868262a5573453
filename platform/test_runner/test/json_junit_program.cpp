// A test program for the machine-readable reports: captured output that neither XML nor
// JSON can hold as it is, and a test body that switches the process to a decimal-comma
// locale (C and C++) before the reports write their numbers.
#include <array>
#include <clocale>
#include <cstddef>
#include <iterator>
#include <locale>
#include <source_location>
#include <string>

#include "xaru_runtime/process_start.hpp"
#include "xaru_runtime/stop.hpp"
#include "xaru_test/run_tests.hpp"
#include "xaru_test/test_descriptor.hpp"

namespace {

using xaru_test::TestDescriptor;
using xaru_test::TestFunction;
using xaru_test::TestKind;
using xaru_test::TestResult;

class CommaNumpunct final : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
};

// The locale stays switched for the rest of the run: the reports are written after it.
// de_DE.UTF-8 comes from the system, or from LOCPATH; without it only the C++ locale
// changes.
TestResult switches_to_decimal_comma() {
  std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  return {};
}

// Colour escapes, a bell, a carriage return, markup, bytes that are not UTF-8 beside a
// character that is.
TestResult stops_with_odd_output() {
  xaru_runtime::stop(std::string("\x1b[31mred\x1b[0m \x07 a\rb <&> \xff\xfe \xc3\xa9 done"),
                     std::source_location::current());
}

TestResult passes() { return {}; }

constexpr TestDescriptor TEST_LIST[] = {
    {.name = "forms::a_switches_to_decimal_comma",
     .kind = TestKind::Unit,
     .function = TestFunction::plain(&switches_to_decimal_comma)},
    {.name = "forms::b_stops_with_odd_output",
     .kind = TestKind::Unit,
     .function = TestFunction::plain(&stops_with_odd_output)},
    {.name = "forms::c_passes_after_the_switch",
     .kind = TestKind::Unit,
     .function = TestFunction::plain(&passes)},
};

constexpr auto TESTS = [] {
  std::array<const TestDescriptor*, std::size(TEST_LIST)> tests{};
  for (std::size_t i = 0; i < tests.size(); ++i) tests[i] = &TEST_LIST[i];
  return tests;
}();

void entry() { xaru_test::run_constant_tests(TESTS.data(), TESTS.size()); }

}  // namespace

int main(int argc, char** argv) { return xaru_runtime::run_process(argc, argv, &entry); }
