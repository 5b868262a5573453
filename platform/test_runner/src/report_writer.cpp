#include "report_writer.hpp"

namespace xaru_test::detail {

// Out of line, to give the vtables one home.
ReportWriter::~ReportWriter() = default;
ListingWriter::~ListingWriter() = default;

}  // namespace xaru_test::detail
