// The listings in text form (--list). Pretty: a line "NAME: test" per listed test, then an
// empty line and the count, "2 tests, 0 benchmarks"; terse: the name lines only.
//
//   xaru_test::detail::FdSink out(STDOUT_FILENO);
//   xaru_test::detail::TextListingWriter writer(out, xaru_test::detail::TextListingWriter::Form::Pretty);
#ifndef XARU_TEST_SRC_TEXT_LISTING_HPP_
#define XARU_TEST_SRC_TEXT_LISTING_HPP_

#include "report_writer.hpp"
#include "xaru_debug/text_sink.hpp"

namespace xaru_test::detail {

/// The listing in either text form; the count line is the only difference.
class TextListingWriter final : public ListingWriter {
 public:
  enum class Form { Pretty, Terse };

  TextListingWriter(xaru_debug::TextSink& out, Form form) : out_(out), form_(form) {}

  [[nodiscard]] xaru_debug::WriteResult listing_started(std::size_t test_count) override;
  [[nodiscard]] xaru_debug::WriteResult test_listed(const TestDescriptor& test) override;
  [[nodiscard]] xaru_debug::WriteResult listing_ended(std::size_t listed,
                                                      std::size_t filtered_out) override;

 private:
  xaru_debug::TextSink& out_;
  Form form_;
};

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_TEXT_LISTING_HPP_
