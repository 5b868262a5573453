// A test program whose constant list holds a function with state besides a plain one:
// the runner must refuse the list, naming the test, before any test runs.
#include <array>
#include <cstdio>
#include <functional>

#include "xaru_runtime/process_start.hpp"
#include "xaru_test/run_tests.hpp"
#include "xaru_test/test_descriptor.hpp"

namespace {

using xaru_test::TestDescriptor;
using xaru_test::TestFunction;
using xaru_test::TestResult;

TestResult passes() {
  std::puts("the plain test ran");
  return {};
}

int runs = 0;

const TestFunction::WithState COUNTS_ITS_RUNS = [] {
  std::printf("the test with state ran %d times\n", ++runs);
  return TestResult();
};

constexpr TestDescriptor PLAIN{.name = "tests::a_plain_one",
                               .function = TestFunction::plain(&passes)};
constexpr TestDescriptor WITH_STATE{.name = "tests::counts_its_runs",
                                    .function = TestFunction::with_state(COUNTS_ITS_RUNS)};

constexpr std::array<const TestDescriptor*, 2> TESTS = {&PLAIN, &WITH_STATE};

void entry() { xaru_test::run_constant_tests(TESTS.data(), TESTS.size()); }

}  // namespace

int main(int argc, char** argv) { return xaru_runtime::run_process(argc, argv, &entry); }
