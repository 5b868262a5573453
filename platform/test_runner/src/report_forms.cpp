#include "report_forms.hpp"

#include "pretty_report.hpp"
#include "terse_report.hpp"
#include "text_listing.hpp"

namespace xaru_test::detail {

bool has_report_form(ReportFormat format) {
  switch (format) {
    case ReportFormat::Pretty:
    case ReportFormat::Terse:
      return true;
    case ReportFormat::Json:
    case ReportFormat::Junit:
      return false;
  }
  return false;
}

bool has_listing_form(ReportFormat format) {
  switch (format) {
    case ReportFormat::Pretty:
    case ReportFormat::Terse:
      return true;
    case ReportFormat::Json:
    case ReportFormat::Junit:
      return false;
  }
  return false;
}

std::unique_ptr<ReportWriter> make_report_writer(ReportFormat format, xaru_debug::TextSink& out,
                                                 const ReportSettings& settings) {
  switch (format) {
    case ReportFormat::Pretty:
      return std::make_unique<PrettyReportWriter>(out, settings);
    case ReportFormat::Terse:
      return std::make_unique<TerseReportWriter>(out);
    case ReportFormat::Json:
    case ReportFormat::Junit:
      return nullptr;
  }
  return nullptr;
}

std::unique_ptr<ListingWriter> make_listing_writer(ReportFormat format, xaru_debug::TextSink& out) {
  switch (format) {
    case ReportFormat::Pretty:
      return std::make_unique<TextListingWriter>(out, TextListingWriter::Form::Pretty);
    case ReportFormat::Terse:
      return std::make_unique<TextListingWriter>(out, TextListingWriter::Form::Terse);
    case ReportFormat::Json:
    case ReportFormat::Junit:
      return nullptr;
  }
  return nullptr;
}

}  // namespace xaru_test::detail
