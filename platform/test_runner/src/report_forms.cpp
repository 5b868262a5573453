/*
 * Maps each report form to its writers and answers which forms exist. Each has_ function must
 * agree with its make_ function: where the one says false, the other returns null, so a caller
 * that asks first meets no null. A form added to ReportFormat needs a case in all four switches;
 * without one it ends at the final false or null.
 */
#include "report_forms.hpp"

#include <string>

#include "json_listing_writer.hpp"
#include "json_report_writer.hpp"
#include "junit_report_writer.hpp"
#include "pretty_report.hpp"
#include "terse_report.hpp"
#include "text_listing.hpp"
#include "xaru_runtime/process_start.hpp"

namespace xaru_test::detail {
namespace {

// The XML report's suite is named after the program, as it was started.
std::string program_name() {
  const auto arguments = xaru_runtime::process_arguments();
  // A program can be started with no arguments or an empty first one, and the suite still needs a
  // name.
  if (arguments.empty() || arguments.front().empty()) return "tests";
  const std::string& path = arguments.front();
  // "build/bin/selftest" gives "selftest"; a path without a slash is used whole.
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool has_report_form(ReportFormat format) {
  switch (format) {
    case ReportFormat::Pretty:
    case ReportFormat::Terse:
    case ReportFormat::Json:
    case ReportFormat::Junit: return true;
  }
  return false;
}

bool has_listing_form(ReportFormat format) {
  switch (format) {
    case ReportFormat::Pretty:
    case ReportFormat::Terse:
    case ReportFormat::Json: return true;
    case ReportFormat::Junit: return false;
  }
  return false;
}

std::unique_ptr<ReportWriter> make_report_writer(ReportFormat format, xaru_debug::TextSink& out,
                                                 const ReportSettings& settings) {
  // Only the pretty form takes the settings, so changing them has no effect on the other three.
  switch (format) {
    case ReportFormat::Pretty: return std::make_unique<PrettyReportWriter>(out, settings);
    case ReportFormat::Terse: return std::make_unique<TerseReportWriter>(out);
    case ReportFormat::Json: return std::make_unique<JsonReportWriter>(out);
    case ReportFormat::Junit: return std::make_unique<JunitReportWriter>(out, program_name());
  }
  return nullptr;
}

std::unique_ptr<ListingWriter> make_listing_writer(ReportFormat format, xaru_debug::TextSink& out) {
  switch (format) {
    case ReportFormat::Pretty:
      // Both text listings come from one class, told apart by its Form.
      return std::make_unique<TextListingWriter>(out, TextListingWriter::Form::Pretty);
    case ReportFormat::Terse:
      return std::make_unique<TextListingWriter>(out, TextListingWriter::Form::Terse);
    case ReportFormat::Json: return std::make_unique<JsonListingWriter>(out);
    case ReportFormat::Junit: return nullptr;
  }
  return nullptr;
}

}  // namespace xaru_test::detail
