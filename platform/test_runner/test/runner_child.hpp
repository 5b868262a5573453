// What the tests of runner programs share: running a program of the runner's own as a
// child process, and making its report comparable with a golden text.
#ifndef XARU_TEST_TEST_RUNNER_CHILD_HPP_
#define XARU_TEST_TEST_RUNNER_CHILD_HPP_

#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "xaru_runtime_testing/run_program.hpp"

namespace xaru_test_test {

/// A run of `program` with `arguments`, with every variable the runner reads removed from
/// the inherited environment (and stack traces off), then `environment` applied.
inline xaru_runtime_testing::ProgramRun runner_run(
    std::string program, std::vector<std::string> arguments,
    std::vector<xaru_runtime_testing::EnvironmentChange> environment = {}) {
  xaru_runtime_testing::ProgramRun run;
  run.program = std::move(program);
  run.arguments = std::move(arguments);
  run.environment = {{"XARU_BACKTRACE", std::nullopt},
                     {"XARU_TEST_THREADS", std::nullopt},
                     {"XARU_TEST_NOCAPTURE", std::nullopt},
                     {"XARU_TEST_TIME_UNIT", std::nullopt},
                     {"XARU_TEST_TIME_INTEGRATION", std::nullopt},
                     {"XARU_TEST_TIME_DOC", std::nullopt}};
  for (auto& change : environment) run.environment.push_back(std::move(change));
  return run;
}

/// Runs it; a child that cannot be started fails the test and yields an empty outcome.
inline xaru_runtime_testing::ProgramOutcome run_runner(
    const xaru_runtime_testing::ProgramRun& run) {
  auto outcome = xaru_runtime_testing::run_program(run);
  if (!outcome) {
    ADD_FAILURE() << "cannot run " << run.program << ": " << outcome.error().message();
    return {};
  }
  return std::move(*outcome);
}

/// `report` with what changes from run to run replaced: thread ids in reports by "TID",
/// the run's duration by "T.TTs" and a test's by "T.TTTs"; and the column of a stop's
/// location by "C", since compilers place a call's location differently (the runtime's
/// own tests pin it).
inline std::string normalise_report(const std::string& report) {
  static const std::regex thread_id(R"(' \(\d+\) )");
  static const std::regex stop_column(R"((stopped at [^:\n]+:\d+):\d+:)");
  static const std::regex run_duration(R"(finished in \d+\.\d\ds)");
  static const std::regex test_duration(R"(<\d+\.\d\d\ds>)");
  std::string text = std::regex_replace(report, thread_id, "' (TID) ");
  text = std::regex_replace(text, stop_column, "$1:C:");
  text = std::regex_replace(text, run_duration, "finished in T.TTs");
  return std::regex_replace(text, test_duration, "<T.TTTs>");
}

}  // namespace xaru_test_test

#endif  // XARU_TEST_TEST_RUNNER_CHILD_HPP_
