// Test support for the machine-readable reports: independent readers of what they wrote
// (nlohmann-json for the JSON lines; junitparser, a real consumer of JUnit files, and
// xmllint for the XML) and a decimal-comma locale to write them under.
//
//   std::vector<nlohmann::json> events = parse_json_lines(out.text());
//   auto junit = read_with_junitparser(xml);  // what junitparser made of it, as JSON
//   EXPECT_EQ(xmllint_complaints(xml), "");
#ifndef XARU_TEST_TEST_JSON_JUNIT_TEST_SUPPORT_HPP_
#define XARU_TEST_TEST_JSON_JUNIT_TEST_SUPPORT_HPP_

#include <clocale>
#include <locale>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace xaru_test_testing {

/// Each line of `text` parsed as one JSON value; a line that does not parse, a text that
/// does not end in a line feed, or an empty line, fails the calling test (and is left out).
[[nodiscard]] std::vector<nlohmann::json> parse_json_lines(std::string_view text);

/// What junitparser read from `xml` (see junit_read.py for its shape), or nullopt after
/// failing the calling test with junitparser's complaint.
[[nodiscard]] std::optional<nlohmann::json> read_with_junitparser(const std::string& xml);

/// What `xmllint --noout` says about `xml`: empty when it accepts the document, else its
/// messages and exit status.
[[nodiscard]] std::string xmllint_complaints(const std::string& xml);

/// While alive, the global C++ locale writes numbers with a decimal comma and a thousands
/// dot (a numpunct facet of its own, always there), and the C locale is de_DE.UTF-8 when
/// the system has it or the build made it (see c_locale_set); both are restored after.
class DecimalCommaLocale {
 public:
  DecimalCommaLocale();
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;
  ~DecimalCommaLocale();

  /// Whether the C locale (printf, strtod) also uses a decimal comma.
  [[nodiscard]] bool c_locale_set() const { return c_locale_set_; }

 private:
  std::locale previous_cpp_;
  std::string previous_c_;
  bool c_locale_set_ = false;
};

}  // namespace xaru_test_testing

#endif  // XARU_TEST_TEST_JSON_JUNIT_TEST_SUPPORT_HPP_
