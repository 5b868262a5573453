// Test support: shows when chosen heap blocks are released, and in which order. A program
// linked with -Wl,--wrap=free and release_probe.cpp writes "released <name>" and a line feed
// to standard error, straight to the descriptor, when a watched block is freed.
//
//   xaru_driver_test::watch_release(image.data(), "data");
//   // ... later, when the vector that owns the image goes: "released data"
#ifndef XARU_DRIVER_TEST_RELEASE_PROBE_HPP_
#define XARU_DRIVER_TEST_RELEASE_PROBE_HPP_

namespace xaru_driver_test {

/// Watches the block at `block` (as malloc or calloc returned it) until it is freed once;
/// `name` must be a string literal. At most a few blocks are watched at once; watching a
/// null block does nothing.
void watch_release(const void* block, const char* name);

}  // namespace xaru_driver_test

#endif  // XARU_DRIVER_TEST_RELEASE_PROBE_HPP_
