// Test support: builds a value and releases it with the allocation log on, to compare what
// the value owns with what its release frees.
//
//   auto record = xaru_errors_testing::build_and_release<DriverError>(
//       [] { return DriverError(DriverError::Invalid{std::string(40, 'x')}); },
//       [](const DriverError& e) { return std::vector<Block>{...the text's block...}; });
//   EXPECT_EQ(record.owned, record.expected_owned);
//   EXPECT_EQ(sorted(record.freed), sorted(record.owned));
#ifndef XARU_ERRORS_TESTING_RELEASE_RECORD_HPP_
#define XARU_ERRORS_TESTING_RELEASE_RECORD_HPP_

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "xaru_errors_testing/allocation_log.hpp"

namespace xaru_errors_testing {

/// What building and then releasing one value did to the heap.
struct ReleaseRecord {
  /// The blocks that building left allocated: what the value owns.
  std::vector<Block> owned;
  /// The blocks the caller expected the value to own, read off the built value.
  std::vector<Block> expected_owned;
  /// The blocks that the release freed, in order.
  std::vector<Block> freed;
  /// The blocks that the release allocated; a release should allocate nothing.
  std::vector<Block> allocated_by_release;
  /// True when a log ran out of room and the lists above are incomplete.
  bool overflowed = false;
};

/// Builds a T with `make`, asks `expected_owned` which blocks it should own, then releases it.
/// Only building and releasing are logged, not the inspection.
template <typename T, typename Make, typename ExpectedOwned>
[[nodiscard]] ReleaseRecord build_and_release(Make make, ExpectedOwned expected_owned) {
  std::optional<T> value;
  AllocationLog building;
  building.record([&] { value.emplace(make()); });
  ReleaseRecord record;
  // record() ran make(), which either built the value or ended the test program.
  record.expected_owned =
      expected_owned(std::as_const(*value));  // NOLINT(bugprone-unchecked-optional-access)
  AllocationLog releasing;
  releasing.record([&] { value.reset(); });
  record.owned = building.still_allocated();
  record.freed = releasing.frees();
  record.allocated_by_release = releasing.allocations();
  record.overflowed = building.overflowed() || releasing.overflowed();
  return record;
}

/// The blocks in address order, to compare two lists as sets.
[[nodiscard]] inline std::vector<Block> sorted(std::vector<Block> blocks) {
  std::ranges::sort(
      blocks, [](const Block& a, const Block& b) { return std::less<>()(a.address, b.address); });
  return blocks;
}

}  // namespace xaru_errors_testing

#endif  // XARU_ERRORS_TESTING_RELEASE_RECORD_HPP_
