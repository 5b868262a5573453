#include "test_scheduler.hpp"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "xaru_runtime/named_thread.hpp"

namespace xaru_test::detail {
namespace {

// Where test threads leave their outcomes for the calling thread.
class OutcomeQueue {
 public:
  void push(std::size_t index, TestOutcome outcome) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      ended_.emplace_back(index, std::move(outcome));
    }
    ready_.notify_one();
  }

  std::pair<std::size_t, TestOutcome> pop() {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this] { return !ended_.empty(); });
    auto ended = std::move(ended_.front());
    ended_.pop_front();
    return ended;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::pair<std::size_t, TestOutcome>> ended_;
};

class Run {
 public:
  Run(const Selection& selection, const SchedulerSettings& settings, ReportWriter& writer)
      : selection_(selection),
        settings_(settings),
        writer_(writer),
        threads_(selection.tests.size()) {}

  std::expected<RunSummary, xaru_debug::WriteError> run(const ThreadSpawner& spawn) {
    const auto start = std::chrono::steady_clock::now();
    summary_.filtered_out = selection_.filtered_out;
    send([&] { return writer_.suite_started(selection_.tests.size()); });
    for (std::size_t index = 0; index < selection_.tests.size() && !failure_; ++index) {
      const ChosenTest& chosen = selection_.tests[index];
      if (!chosen.run) {
        // One at a time, the running test's line is open: end it before this one.
        if (settings_.thread_limit == 1) {
          while (running_ > 0) collect_one();
        }
        TestOutcome ignored;
        ignored.kind = TestOutcome::Kind::Ignored;
        finish(*chosen.test, std::move(ignored));
        continue;
      }
      while (running_ >= settings_.thread_limit) collect_one();
      if (failure_) break;
      send([&] { return writer_.test_started(*chosen.test); });
      if (failure_) break;
      start_test(index, spawn);
    }
    while (running_ > 0) collect_one();
    join_ending_thread();
    summary_.duration = std::chrono::steady_clock::now() - start;
    send([&] { return writer_.suite_ended(summary_); });
    if (failure_) return std::unexpected(*failure_);
    return summary_;
  }

 private:
  void start_test(std::size_t index, const ThreadSpawner& spawn) {
    const TestDescriptor& test = *selection_.tests[index].test;
    auto thread = spawn(std::string(test.name.view()), [this, index, &test] {
      outcomes_.push(index, execute_test(test, settings_.capture));
    });
    if (thread) {
      threads_[index] = std::move(*thread);
      ++running_;
      return;
    }
    // Refused for want of resources, most likely: run it here, where its reports then
    // name this thread.
    finish(test, execute_test(test, settings_.capture));
  }

  void collect_one() {
    auto [index, outcome] = outcomes_.pop();
    --running_;
    // The thread has handed over its outcome and is ending. Joining it now would make this
    // thread wait a second time per test, for the thread's exit; join it at the next
    // collection instead, by when it has long ended.
    join_ending_thread();
    ending_ = index;
    finish(*selection_.tests[index].test, std::move(outcome));
  }

  void join_ending_thread() {
    if (ending_) threads_[*ending_].reset();
    ending_.reset();
  }

  void finish(const TestDescriptor& test, TestOutcome outcome) {
    judge_duration(test.kind, settings_.time, outcome);
    switch (outcome.kind) {
      case TestOutcome::Kind::Passed: ++summary_.passed; break;
      case TestOutcome::Kind::Failed: ++summary_.failed; break;
      case TestOutcome::Kind::Ignored: ++summary_.ignored; break;
    }
    send([&] { return writer_.test_ended(test, outcome); });
  }

  // Sends an event unless a write has failed already, and keeps the first failure.
  template <typename Event>
  void send(const Event& event) {
    if (failure_) return;
    if (auto written = event(); !written) failure_ = written.error();
  }

  const Selection& selection_;
  const SchedulerSettings& settings_;
  ReportWriter& writer_;
  OutcomeQueue outcomes_;
  std::vector<std::optional<std::jthread>> threads_;
  std::size_t running_ = 0;
  // The thread whose outcome was collected last, not yet joined.
  std::optional<std::size_t> ending_;
  RunSummary summary_;
  std::optional<xaru_debug::WriteError> failure_;
};

}  // namespace

ThreadSpawner named_thread_spawner() { return &xaru_runtime::spawn_named_thread; }

std::expected<RunSummary, xaru_debug::WriteError> run_chosen_tests(
    const Selection& selection, const SchedulerSettings& settings, ReportWriter& writer,
    const ThreadSpawner& spawn) {
  Run run(selection, settings, writer);
  return run.run(spawn);
}

}  // namespace xaru_test::detail
