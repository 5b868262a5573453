// The listing (--list) as JSON: a discovery event, one line per listed test with every
// field of its descriptor but the function, then a completed event with the counts. The
// schema is documented in REPORT_FORMATS.md; CMake registers tests with CTest from it.
//
//   xaru_debug::StringSink out;
//   xaru_test::detail::JsonListingWriter writer(out);
//   (void)writer.listing_started(1);  // {"type":"suite","event":"discovery",...}
#ifndef XARU_TEST_SRC_JSON_LISTING_WRITER_HPP_
#define XARU_TEST_SRC_JSON_LISTING_WRITER_HPP_

#include <cstddef>

#include "report_writer.hpp"
#include "xaru_debug/text_sink.hpp"

namespace xaru_test::detail {

/// Writes each event as it comes, as one line.
class JsonListingWriter final : public ListingWriter {
 public:
  /// `out` must outlive the writer.
  explicit JsonListingWriter(xaru_debug::TextSink& out) : out_(out) {}

  [[nodiscard]] xaru_debug::WriteResult listing_started(std::size_t test_count) override;
  [[nodiscard]] xaru_debug::WriteResult test_listed(const TestDescriptor& test) override;
  [[nodiscard]] xaru_debug::WriteResult listing_ended(std::size_t listed,
                                                      std::size_t filtered_out) override;

 private:
  xaru_debug::TextSink& out_;
  std::size_t ignored_ = 0;
};

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_JSON_LISTING_WRITER_HPP_
