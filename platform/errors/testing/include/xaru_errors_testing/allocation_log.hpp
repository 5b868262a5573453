// Test support: a log of the blocks that the global operator new and delete hand out and take
// back, to show exactly what releasing a value frees.
//
// Linking xaru::errors_testing replaces the global operator new/delete family of the program
// (every form: array, nothrow, sized, aligned). A program may hold only one replacement, so a
// test that uses this log is a program of its own.
//
//   xaru_errors_testing::AllocationLog log;
//   log.record([&] { value.reset(); });
//   EXPECT_EQ(log.frees(), (std::vector<Block>{{text_address, 41}}));
#ifndef XARU_ERRORS_TESTING_ALLOCATION_LOG_HPP_
#define XARU_ERRORS_TESTING_ALLOCATION_LOG_HPP_

#include <array>
#include <cstddef>
#include <ostream>
#include <utility>
#include <vector>

namespace xaru_errors_testing {

/// One block of the global allocator: the address handed to the program and the bytes asked.
struct Block {
  const void* address;
  std::size_t size;

  friend bool operator==(const Block&, const Block&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Block& block);
};

/// Records the allocations and frees that the calling thread makes through the global
/// operator new/delete while record() runs. Only one log records at a time on a thread.
class AllocationLog {
 public:
  AllocationLog() = default;
  AllocationLog(const AllocationLog&) = delete;
  AllocationLog& operator=(const AllocationLog&) = delete;
  ~AllocationLog() = default;

  /// Runs `action` with recording on, appending to what earlier calls recorded.
  template <typename Action>
  void record(Action&& action) {
    start();
    std::forward<Action>(action)();
    stop();
  }

  /// The blocks allocated, in order.
  [[nodiscard]] std::vector<Block> allocations() const;
  /// The blocks freed, in order.
  [[nodiscard]] std::vector<Block> frees() const;
  /// The blocks allocated and not freed while recording, in the order of allocation.
  [[nodiscard]] std::vector<Block> still_allocated() const;
  /// True when more blocks came than the log holds; the lists are then incomplete.
  [[nodiscard]] bool overflowed() const { return overflowed_; }

  /// Called by the replaced allocation functions; not for tests.
  void note_allocation(Block block);
  void note_free(Block block);

 private:
  static constexpr std::size_t CAPACITY = 256;

  void start();
  void stop();

  std::array<Block, CAPACITY> allocations_{};
  std::array<Block, CAPACITY> frees_{};
  std::size_t allocation_count_ = 0;
  std::size_t free_count_ = 0;
  bool overflowed_ = false;
};

}  // namespace xaru_errors_testing

#endif  // XARU_ERRORS_TESTING_ALLOCATION_LOG_HPP_
