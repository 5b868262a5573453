// Whether this program is built with AddressSanitizer, for tests whose expectations depend on
// it: g++ defines __SANITIZE_ADDRESS__, clang answers __has_feature(address_sanitizer).
//
//   #if XARU_TEST_ADDRESS_SANITIZER
//   ...  // a test of what the sanitizer reports
//   #endif
#ifndef XARU_RUNTIME_TEST_ADDRESS_SANITIZER_HPP_
#define XARU_RUNTIME_TEST_ADDRESS_SANITIZER_HPP_

#if defined(__SANITIZE_ADDRESS__)
#define XARU_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define XARU_TEST_ADDRESS_SANITIZER 1
#endif
#endif

/// 1 under AddressSanitizer, 0 otherwise.
#ifndef XARU_TEST_ADDRESS_SANITIZER
#define XARU_TEST_ADDRESS_SANITIZER 0
#endif

#endif  // XARU_RUNTIME_TEST_ADDRESS_SANITIZER_HPP_
