/*
 * Writes each listed test as its own line straight to the sink and keeps no count, so the closing
 * line relies on the number passed to listing_ended.
 */
#include "text_listing.hpp"

#include <string>

#include "text_report.hpp"

namespace xaru_test::detail {

xaru_debug::WriteResult TextListingWriter::listing_started(std::size_t) { return {}; }

xaru_debug::WriteResult TextListingWriter::test_listed(const TestDescriptor& test) {
  return out_.write(std::string(test.name.view()) + ": test\n");
}

xaru_debug::WriteResult TextListingWriter::listing_ended(std::size_t listed, std::size_t) {
  switch (form_) {
    case Form::Pretty: {
      // This runner runs no benchmarks.
      std::string text = "\n";
      // count_of picks the plural: 1 gives "1 test", 0 gives "0 tests".
      text += count_of(listed, "test");
      text += ", 0 benchmarks\n";
      return out_.write(text);
    }
    case Form::Terse: return {};
  }
  return {};
}

}  // namespace xaru_test::detail
