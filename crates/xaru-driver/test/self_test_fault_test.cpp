// The self-test against faulty framings, each linked in place of the library's frame_tile
// in a program of its own, built from the same lib.cpp: which faults it catches, at which
// check and with which report, and which it leaves alone. The checks' places and the
// condition's text are read off lib.cpp.
#include <csignal>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "self_test_run.hpp"
#include "self_test_source.hpp"

namespace {

using xaru_driver_test::faulty_self_test;
using xaru_driver_test::occurrences;
using xaru_driver_test::reported_position;
using xaru_driver_test::reported_thread_id;
using xaru_driver_test::run_self_test;
using xaru_driver_test::SELF_TEST_NAME;
using xaru_driver_test::STACK_TRACE_HINT;
using xaru_driver_test::stop_report;

constexpr std::size_t CHECK_COUNT = 6;

std::string unequal(const char* left, const char* right) {
  return std::string("assertion failed: left == right\n  left: ") + left + "\n right: " + right;
}

// The report's message for check 6: the prefix and the condition as lib.cpp spells it, which
// must fit on the statement's one line for the report to show it exactly as written.
std::string trailer_condition_message(const xaru_driver_test::CheckSite& check) {
  EXPECT_EQ(check.statement.find('\n'), std::string::npos) << check.statement;
  const std::string open = "XARU_CHECK(";
  const std::size_t start = check.statement.find(open);
  const std::size_t end = check.statement.rfind(");");
  EXPECT_NE(start, std::string::npos) << check.statement;
  EXPECT_NE(end, std::string::npos) << check.statement;
  if (start == std::string::npos || end == std::string::npos) return "";
  return "assertion failed: " +
         check.statement.substr(start + open.size(), end - start - open.size());
}

// The part of a failed run's report that holds the test's captured output, after the line
// of each test: the failures section, and in it the test's output under its name.
std::string failures_section(const std::string& captured) {
  return "\nfailures:\n\n---- " + std::string(SELF_TEST_NAME) + " output ----\n" + captured +
         "\n\nfailures:\n    " + std::string(SELF_TEST_NAME) + "\n";
}

struct StopCase {
  const char* fault;
  std::size_t check;  // 1 to 6, in the order the test makes them
  std::string message;
};

std::vector<StopCase> stop_cases() {
  const auto checks = xaru_driver_test::self_test_checks();
  EXPECT_EQ(checks.size(), CHECK_COUNT);
  const std::string trailer = checks.size() == CHECK_COUNT ? trailer_condition_message(checks[5])
                                                           : std::string("(check 6 not found)");
  return {
      {"error_result", 1,
       "result held an error where a value was expected: "
       R"(Invalid("cannot frame empty tile image"))"},
      {"three_frames", 2, unequal("3072", "2048")},
      {"big_endian_tile", 3, unequal("285212672", "17")},
      {"final_on_every_frame", 4, unequal("134217728", "0")},
      {"no_final_flag", 5, unequal("0", "134217728")},
      {"trailer_1008", 6, trailer},
      {"trailer_1015", 6, trailer},
      {"trailer_1023", 6, trailer},
  };
}

// Each fault stops the test at its check, on the test's thread, at the check's place in
// lib.cpp, with the check's message. The report reaches the user in the failures section
// of the runner's report on standard output, and the run ends with status 101.
TEST(SelfTestFaults, StopAtTheirCheckWithItsReport) {
  const auto checks = xaru_driver_test::self_test_checks();
  ASSERT_EQ(checks.size(), CHECK_COUNT);
  for (const StopCase& c : stop_cases()) {
    SCOPED_TRACE(c.fault);
    const auto outcome = run_self_test(faulty_self_test(c.fault), {});
    EXPECT_EQ(outcome.exit_status, 101);
    const std::string thread_id = reported_thread_id(outcome.output);
    ASSERT_FALSE(thread_id.empty()) << outcome.output;
    EXPECT_NE(thread_id, std::to_string(outcome.pid)) << "reported on the main thread";
    const std::string report =
        stop_report(thread_id,
                    xaru_driver_test::location_text(reported_position(checks[c.check - 1])),
                    c.message) +
        std::string(STACK_TRACE_HINT);
    EXPECT_NE(outcome.output.find("\ntest " + std::string(SELF_TEST_NAME) + " ... FAILED\n"),
              std::string::npos)
        << outcome.output;
    EXPECT_NE(outcome.output.find(failures_section(report)), std::string::npos) << outcome.output;
    // The first failed check ends the test: no later check reports.
    EXPECT_EQ(occurrences(outcome.output, "stopped at"), 1u) << outcome.output;
    EXPECT_EQ(outcome.error_output, "");
  }
}

// Without capture, the report goes to standard error when the check fails, and the
// failures section carries no output of the test.
TEST(SelfTestFaults, ReportToStandardErrorWithoutCapture) {
  const auto checks = xaru_driver_test::self_test_checks();
  ASSERT_EQ(checks.size(), CHECK_COUNT);
  for (const StopCase& c : stop_cases()) {
    SCOPED_TRACE(c.fault);
    const auto outcome = run_self_test(faulty_self_test(c.fault), {"--nocapture"});
    EXPECT_EQ(outcome.exit_status, 101);
    const std::string thread_id = reported_thread_id(outcome.error_output);
    ASSERT_FALSE(thread_id.empty()) << outcome.error_output;
    EXPECT_EQ(outcome.error_output,
              stop_report(thread_id,
                          xaru_driver_test::location_text(reported_position(checks[c.check - 1])),
                          c.message) +
                  std::string(STACK_TRACE_HINT));
    EXPECT_EQ(outcome.output.find("stopped at"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("\nfailures:\n    " + std::string(SELF_TEST_NAME) + "\n"),
              std::string::npos)
        << outcome.output;
  }
}

// What the self-test leaves untested: the trailer of frame 1, the index words, the physical
// tile word of frame 1, the zero words, the payload and its zero fill.
TEST(SelfTestFaults, UntestedFieldsPass) {
  for (const char* fault : {"trailer_2032", "trailer_2047", "index_word", "tile_word_of_frame_1",
                            "zero_word", "payload"}) {
    SCOPED_TRACE(fault);
    const auto outcome = run_self_test(faulty_self_test(fault), {});
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_NE(outcome.output.find("\ntest " + std::string(SELF_TEST_NAME) + " ... ok\n"),
              std::string::npos)
        << outcome.output;
    EXPECT_EQ(outcome.error_output, "");
  }
}

// The test releases `framed` before `data`, on a normal end and on a failed check after
// `framed` exists; on an error result it releases the error, after its report, then `data`.
// The probe in these programs writes a line to standard error as each block is freed.
TEST(SelfTestFaults, ReleaseInOrder) {
  if (!XARU_RELEASE_PROBES) GTEST_SKIP() << "no release probes in a build of shared libraries";
  struct Case {
    const char* program;
    int exit_status;
    const char* releases;
  };
  const Case cases[] = {
      {"release_on_pass", 0, "released framed\nreleased data\n"},
      {"release_on_failed_check", 101, "released framed\nreleased data\n"},
      {"release_on_error_result", 101, "released error\nreleased data\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const auto outcome = run_self_test(faulty_self_test(c.program), {});
    EXPECT_EQ(outcome.exit_status, c.exit_status);
    EXPECT_EQ(outcome.error_output, c.releases);
  }
  // Without capture the report stands on standard error too: before the releases.
  const auto outcome = run_self_test(faulty_self_test("release_on_error_result"), {"--nocapture"});
  EXPECT_TRUE(outcome.error_output.ends_with(std::string(STACK_TRACE_HINT) +
                                             "released error\nreleased data\n"))
      << outcome.error_output;
}

// A self-test program reports a refused operator new with the bytes asked, and aborts,
// rather than failing the test with std::bad_alloc.
TEST(SelfTestFaults, RefusedAllocationEndsTheProcessWithItsSize) {
  const auto outcome = run_self_test(faulty_self_test("refused_allocation"), {});
  EXPECT_EQ(outcome.signal, SIGABRT);
  // AddressSanitizer, where it is built in, warns of the refusal first, on a line of its own.
  std::string error_output = outcome.error_output;
  if (error_output.starts_with("==") &&
      error_output.find("AddressSanitizer failed to allocate") < error_output.find('\n')) {
    error_output.erase(0, error_output.find('\n') + 1);
  }
  EXPECT_EQ(error_output, "memory allocation of 4611686018427387904 bytes failed\n");
}

}  // namespace
