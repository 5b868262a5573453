// report_allocation_failure, reached through the replacement of operator new that the
// child links (xaru::allocation_failure_new).
#include "xaru_runtime/allocation_failure.hpp"

#include <csignal>
#include <string>

#include <gtest/gtest.h>

#include "address_sanitizer.hpp"
#include "child_process.hpp"

namespace {

using xaru_runtime_test::child_run;
using xaru_runtime_test::run_child;

// AddressSanitizer, told to let a refused malloc return null, first warns that it did so:
// "==<pid>==WARNING: AddressSanitizer failed to allocate 0x... bytes". That line is the
// sanitizer's, not the runtime's, and is dropped here; everything else is kept.
std::string without_sanitizer_warning(std::string text) {
#if XARU_TEST_ADDRESS_SANITIZER
  const std::size_t at = text.find("WARNING: AddressSanitizer failed to allocate");
  if (at != std::string::npos && text.starts_with("==")) {
    text.erase(0, text.find('\n', at) + 1);
  }
#endif
  return text;
}

// The child asks for 2^62 bytes, which no allocator grants.
TEST(AllocationFailure, ReportsBytesAndAbortsForEveryThrowingForm) {
  for (const char* form : {"new", "new[]", "aligned-new"}) {
    SCOPED_TRACE(form);
    const auto outcome = run_child(child_run({"allocate-huge", form}));
    EXPECT_EQ(outcome.signal, SIGABRT);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(without_sanitizer_warning(outcome.error_output),
              "memory allocation of 4611686018427387904 bytes failed\n");
  }
}

// The nothrow forms keep their contract: the caller asked for null, and gets it.
TEST(AllocationFailure, NothrowFormsReturnNull) {
  for (const char* form : {"nothrow-new", "aligned-nothrow-new"}) {
    SCOPED_TRACE(form);
    const auto outcome = run_child(child_run({"allocate-huge", form}));
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.output, "null\n");
    EXPECT_EQ(without_sanitizer_warning(outcome.error_output), "");
  }
}

}  // namespace
