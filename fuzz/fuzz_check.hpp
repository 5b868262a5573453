// What a fuzz target does when an input breaks an invariant: it says which one, and aborts,
// which libFuzzer reports as a crash (and saves the input) and the seed replay as a failure.
//
//   xaru_fuzz::require(result.error() == injected, "the refused write's failure came back");
#ifndef XARU_FUZZ_FUZZ_CHECK_HPP_
#define XARU_FUZZ_FUZZ_CHECK_HPP_

#include <cstdio>
#include <cstdlib>

namespace xaru_fuzz {

/// Prints "invariant broken: <invariant>" and aborts.
[[noreturn]] inline void fail(const char* invariant) {
  std::fprintf(stderr, "invariant broken: %s\n", invariant);
  std::abort();
}

/// Returns when `holds`; otherwise fails with `invariant`.
inline void require(bool holds, const char* invariant) {
  if (!holds) fail(invariant);
}

}  // namespace xaru_fuzz

#endif  // XARU_FUZZ_FUZZ_CHECK_HPP_
