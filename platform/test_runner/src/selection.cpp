#include "selection.hpp"

#include <algorithm>
#include <string_view>

namespace xaru_test::detail {
namespace {

bool matches_any(std::string_view name, const std::vector<std::string>& filters, bool exact) {
  return std::ranges::any_of(filters, [&](const std::string& filter) {
    return exact ? name == filter : name.find(filter) != std::string_view::npos;
  });
}

bool is_chosen(const TestDescriptor& test, const SelectionOptions& options) {
  const std::string_view name = test.name.view();
  if (!options.filters.empty() && !matches_any(name, options.filters, options.exact)) return false;
  if (matches_any(name, options.skip_filters, options.exact)) return false;
  if (options.ignored == IgnoredMode::Only && !test.ignore) return false;
  if (options.exclude_should_stop &&
      test.expected_stop.mode() != ExpectedStop::Mode::NotExpected) {
    return false;
  }
  return true;
}

}  // namespace

Selection select_tests(std::span<const TestDescriptor> tests, const SelectionOptions& options) {
  Selection selection;
  for (const TestDescriptor& test : tests) {
    if (!is_chosen(test, options)) {
      ++selection.filtered_out;
      continue;
    }
    selection.tests.push_back({&test, !test.ignore || options.ignored != IgnoredMode::Skip});
  }
  std::ranges::stable_sort(selection.tests, {},
                           [](const ChosenTest& chosen) { return chosen.test->name.view(); });
  return selection;
}

}  // namespace xaru_test::detail
