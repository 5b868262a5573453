// The choice of tests for a run or a listing, in this order: name filters, skip filters,
// the ignored modes, --exclude-should-stop. What is chosen is sorted by name.
//
//   xaru_test::detail::SelectionOptions options{.filters = {"framing"}};
//   auto chosen = xaru_test::detail::select_tests(tests, options);
//   // chosen.tests: the tests whose names contain "framing", by name
#ifndef XARU_TEST_SRC_SELECTION_HPP_
#define XARU_TEST_SRC_SELECTION_HPP_

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "xaru_test/test_descriptor.hpp"

namespace xaru_test::detail {

/// Skip: an ignored test is reported as ignored and not run. Include: it runs like the
/// others. Only: only ignored tests are chosen, and they run.
enum class IgnoredMode { Skip, Include, Only };

/// What the command line says about which tests to choose.
struct SelectionOptions {
  /// A test is chosen when its name contains any of them; no filter chooses every test.
  std::vector<std::string> filters;
  /// A test whose name contains any of them is left out.
  std::vector<std::string> skip_filters;
  /// Filters and skip filters match only a name equal to them.
  bool exact = false;
  IgnoredMode ignored = IgnoredMode::Skip;
  /// Leave out every test that is expected to stop.
  bool exclude_should_stop = false;

  friend bool operator==(const SelectionOptions&, const SelectionOptions&) = default;
};

/// A chosen test and whether it runs (false: it is reported as ignored).
struct ChosenTest {
  const TestDescriptor* test;
  bool run;
};

/// The outcome of a choice: the tests to run or list, and how many were left out.
struct Selection {
  /// By name; the descriptors are those of the list passed in.
  std::vector<ChosenTest> tests;
  /// How many tests were left out.
  std::size_t filtered_out = 0;
};

/// Chooses from `tests` (which must outlive the result) as described above.
[[nodiscard]] Selection select_tests(std::span<const TestDescriptor> tests,
                                     const SelectionOptions& options);

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_SELECTION_HPP_
