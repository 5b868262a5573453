/*
 * Passes each descriptor through the filters, counts those left out and sorts the rest by name.
 * The result holds pointers into the caller's array, not copies.
 */
#include "selection.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

namespace xaru_test::detail {
namespace {

bool matches_any(std::string_view name, const std::vector<std::string>& filters, bool exact) {
  return std::ranges::any_of(filters, [&](const std::string& filter) {
    return exact ? name == filter : name.find(filter) != std::string_view::npos;
  });
}

bool is_chosen(const TestDescriptor& test, const SelectionOptions& options) {
  const std::string_view name = test.name.view();
  // any_of over an empty list is false, so an empty filter list needs its own check to choose
  // everything, while an empty skip list already skips nothing.
  if (!options.filters.empty() && !matches_any(name, options.filters, options.exact)) return false;
  if (matches_any(name, options.skip_filters, options.exact)) return false;
  if (options.ignored == IgnoredMode::Only && !test.ignore) return false;
  if (options.exclude_should_stop && test.expected_stop.mode() != ExpectedStop::Mode::NotExpected) {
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
    // An ignored test stays in the selection under Skip, with run false, so that it can still be
    // reported.
    selection.tests.push_back({&test, !test.ignore || options.ignored != IgnoredMode::Skip});
  }
  // Tests of the same name keep the list's order: the descriptors lie in one array.
  std::ranges::sort(selection.tests, {}, [](const ChosenTest& chosen) {
    // std::ranges::sort is not stable, so the descriptor's address breaks ties between equal
    // names.
    return std::pair(chosen.test->name.view(), chosen.test);
  });
  return selection;
}

}  // namespace xaru_test::detail
