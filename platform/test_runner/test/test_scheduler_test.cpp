#include "test_scheduler.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "pretty_report.hpp"
#include "xaru_debug_testing/failing_sink.hpp"
#include "xaru_runtime/check.hpp"
#include "xaru_runtime/thread_identity.hpp"

namespace xaru_test::detail {
namespace {

// What the tests below observe of their runs; the scheduler runs them on any thread.
std::mutex observed_lock;
std::multiset<std::string> thread_names;
std::atomic<int> running{0};
std::atomic<int> most_running{0};
std::atomic<int> runs{0};

void reset_observations() {
  const std::lock_guard<std::mutex> lock(observed_lock);
  thread_names.clear();
  running = 0;
  most_running = 0;
  runs = 0;
}

TestResult observe() {
  ++runs;
  const int now = ++running;
  int most = most_running.load();
  while (now > most && !most_running.compare_exchange_weak(most, now)) {
  }
  {
    const std::lock_guard<std::mutex> lock(observed_lock);
    thread_names.emplace(xaru_runtime::current_thread_name());
  }
  // Long enough for the others to start if they are allowed to.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  --running;
  return {};
}

TestResult observe_and_stop() {
  (void)observe();
  XARU_CHECK(runs < 0);
  return {};
}

constexpr TestDescriptor test_named(xaru_debug::StaticText name) {
  return {.name = name, .function = TestFunction::plain(&observe)};
}

// Names longer than the 15 bytes that the system keeps of a thread's name.
const TestDescriptor TESTS[] = {
    test_named("tests::first_of_six_tests"),
    test_named("tests::second_of_six_tests"),
    test_named("tests::third_of_six_tests"),
    test_named("tests::fourth_of_six_tests"),
    {.name = "tests::fifth_of_six_tests_stops", .function = TestFunction::plain(&observe_and_stop)},
    test_named("tests::sixth_of_six_tests"),
};

SchedulerSettings settings(std::size_t thread_limit) {
  SchedulerSettings settings;
  settings.thread_limit = thread_limit;
  return settings;
}

Selection all_tests() {
  Selection selection;
  for (const TestDescriptor& test : TESTS) selection.tests.push_back({&test, true});
  return selection;
}

std::multiset<std::string> test_names() {
  std::multiset<std::string> names;
  for (const TestDescriptor& test : TESTS) names.emplace(test.name.view());
  return names;
}

TEST(TestScheduler, RunsEachTestOnAThreadNamedAfterItAtMostNAtOnce) {
  for (const std::size_t limit : {1U, 2U, 3U, 6U, 7U}) {
    SCOPED_TRACE(limit);
    reset_observations();
    xaru_debug::StringSink out;
    PrettyReportWriter writer(out, {.one_test_at_a_time = limit == 1});
    const auto summary = run_chosen_tests(all_tests(), settings(limit), writer);
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->passed, 5);
    EXPECT_EQ(summary->failed, 1);
    EXPECT_EQ(thread_names, test_names());
    EXPECT_LE(most_running.load(), static_cast<int>(limit));
    EXPECT_NE(out.text().find("test tests::fifth_of_six_tests_stops ... FAILED\n"),
              std::string::npos)
        << out.text();
  }
}

// The seam: a spawner that refuses threads, as the platform does when it runs short.
TEST(TestScheduler, RunsATestOnTheCallingThreadWhenItsThreadIsRefused) {
  for (const std::size_t limit : {1U, 4U}) {
    SCOPED_TRACE(limit);
    reset_observations();
    std::vector<std::string> asked;
    int spawned = 0;
    const ThreadSpawner every_other =
        [&](std::string name,
            std::move_only_function<void()> body) -> std::expected<std::jthread, std::error_code> {
      asked.push_back(name);
      if (asked.size() % 2 == 0) {
        return std::unexpected(std::make_error_code(std::errc::resource_unavailable_try_again));
      }
      ++spawned;
      return named_thread_spawner()(std::move(name), std::move(body));
    };
    xaru_debug::StringSink out;
    PrettyReportWriter writer(out, {.one_test_at_a_time = limit == 1});
    const auto summary = run_chosen_tests(all_tests(), settings(limit), writer, every_other);
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->passed + summary->failed, 6);
    EXPECT_EQ(asked, std::vector<std::string>(
                         {"tests::first_of_six_tests", "tests::second_of_six_tests",
                          "tests::third_of_six_tests", "tests::fourth_of_six_tests",
                          "tests::fifth_of_six_tests_stops", "tests::sixth_of_six_tests"}));
    // The refused ones ran here, on the test program's main thread.
    EXPECT_EQ(thread_names, std::multiset<std::string>(
                                {"tests::first_of_six_tests", "main", "tests::third_of_six_tests",
                                 "main", "tests::fifth_of_six_tests_stops", "main"}));
    EXPECT_EQ(spawned, 3);
  }
}

// At the first write that fails no further test starts and no further write is tried;
// the tests already running are waited for.
TEST(TestScheduler, StopsAtTheFirstFailedWrite) {
  // One test at a time: write 1 opens the report, then each test writes its start and end.
  for (std::size_t fail_at = 1; fail_at <= 15; ++fail_at) {
    SCOPED_TRACE(fail_at);
    reset_observations();
    xaru_debug_testing::FailingSink out(fail_at);
    PrettyReportWriter writer(out, {.one_test_at_a_time = true});
    const auto summary = run_chosen_tests(all_tests(), settings(1), writer);
    if (fail_at == 15) {  // after the last write
      EXPECT_TRUE(summary.has_value());
      continue;
    }
    ASSERT_FALSE(summary.has_value());
    EXPECT_EQ(summary.error(), xaru_debug_testing::INJECTED_FAILURE);
    EXPECT_EQ(out.attempts(), fail_at);
    // Test i starts with write 2i+2: the tests whose start was written ran.
    EXPECT_EQ(runs.load(), static_cast<int>(std::min<std::size_t>((fail_at - 1) / 2, 6)));
  }
  for (std::size_t fail_at = 1; fail_at <= 3; ++fail_at) {
    SCOPED_TRACE(fail_at);
    xaru_debug_testing::FailingSink out(fail_at);
    PrettyReportWriter writer(out, {.one_test_at_a_time = false});
    const auto summary = run_chosen_tests(all_tests(), settings(3), writer);
    ASSERT_FALSE(summary.has_value());
    EXPECT_EQ(out.attempts(), fail_at);
  }
}

}  // namespace
}  // namespace xaru_test::detail
