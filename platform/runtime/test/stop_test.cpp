#include "xaru_runtime/stop.hpp"

#include <list>
#include <memory>
#include <source_location>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catch_stop.hpp"
#include "xaru_debug_testing/failing_sink.hpp"
#include "xaru_runtime/check.hpp"

namespace {

using xaru_runtime_test::catch_stop;

// Records its own end, to show what a stop released on its way out.
class Owned {
 public:
  Owned(std::vector<std::string>& released, std::string name)
      : released_(&released), name_(std::move(name)) {}
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { released_->push_back(name_); }

 private:
  std::vector<std::string>* released_;
  std::string name_;
};

void check_in_callee(std::vector<std::string>& released, std::vector<std::string>& reached) {
  const Owned frame(released, "callee's frame");
  XARU_CHECK(released.size() == 99);
  reached.emplace_back("after the check");
}

// Everything owned along the way, on the stack or on the heap, is released innermost
// first while the stop propagates, and nothing after the failed check runs.
TEST(Stop, ReleasesEverythingOwnedWhilePropagating) {
  std::vector<std::string> released;
  std::vector<std::string> reached;
  const auto stop = catch_stop([&] {
    const Owned outer(released, "outer");
    const auto heap = std::make_unique<Owned>(released, "heap");
    {
      std::list<Owned> several;
      several.emplace_back(released, "first element");
      several.emplace_back(released, "second element");
      check_in_callee(released, reached);
    }
    reached.emplace_back("after the inner scope");
  });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->message(), "assertion failed: released.size() == 99");
  EXPECT_EQ(released, (std::vector<std::string>{"callee's frame", "first element", "second element",
                                                "heap", "outer"}));
  EXPECT_TRUE(reached.empty());
}

// Ordinary code that catches std::exception does not swallow a stop.
TEST(Stop, PassesThroughHandlersOfStandardExceptions) {
  bool swallowed = false;
  const auto stop = catch_stop([&] {
    try {
      xaru_runtime::stop("frame index overflowed", std::source_location::current());
    } catch (const std::exception&) {
      swallowed = true;
    }
  });
  EXPECT_TRUE(stop.has_value());
  EXPECT_FALSE(swallowed);
}

// A destination that refuses the report does not keep the stop from unwinding.
TEST(Stop, StopsEvenWhenReportCannotBeWritten) {
  xaru_debug_testing::FailingSink refusing(1);
  const xaru_runtime::ReportRedirect redirect(refusing);
  try {
    xaru_runtime::stop("tile table is corrupt", std::source_location::current());
    FAIL() << "stop returned";
  } catch (const xaru_runtime::Stop& stop) {
    EXPECT_EQ(stop.message(), "tile table is corrupt");
  }
  EXPECT_EQ(refusing.attempts(), 1u);
}

}  // namespace
