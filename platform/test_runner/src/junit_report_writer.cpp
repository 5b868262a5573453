/*
 * Gathers a run's outcomes in memory and turns them into one pugixml document when the run ends.
 * test_ended adds a Case to cases_; suite_ended sorts and counts them, builds the element tree and
 * saves it through SinkXmlWriter. Until then the events return a default WriteResult, which stands
 * for success, so a failure of the sink can first show at suite_ended. Texts are kept raw in the
 * cases and pass through as_xml_text when the tree is built.
 */
#include "junit_report_writer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include <pugixml.hpp>

#include "fixed_seconds.hpp"
#include "json_junit_text.hpp"

namespace xaru_test::detail {
namespace {

// Hands pugixml's output to the sink, and writes nothing more after the first failure.
class SinkXmlWriter final : public pugi::xml_writer {
 public:
  explicit SinkXmlWriter(xaru_debug::TextSink& out) : out_(out) {}

  // pugixml may call this several times for one document and takes no result back, so a failure
  // has to be remembered in result_ for suite_ended to fetch after the save.
  void write(const void* data, std::size_t size) override {
    if (!result_) return;
    result_ = out_.write(std::string_view(static_cast<const char*>(data), size));
  }

  [[nodiscard]] const xaru_debug::WriteResult& result() const { return result_; }

 private:
  xaru_debug::TextSink& out_;
  // Starts as a success: write() tests it before the first chunk and would drop everything
  // otherwise.
  xaru_debug::WriteResult result_;
};

std::string_view kind_classname(TestKind kind) {
  switch (kind) {
    case TestKind::Unit: return "unit";  // not used: a unit test's class comes from its name
    case TestKind::Integration: return "integration";
    case TestKind::Documentation: return "documentation";
    case TestKind::Unspecified: return "unspecified";
  }
  return "unspecified";
}

// Markup characters such as & and < are left to pugixml, which escapes them on saving. as_xml_text
// turns a zero byte into a visible escape, so c_str() does not cut the text short; set_value
// copies the string, so the temporary may go.
void set_text_attribute(pugi::xml_node node, const char* name, std::string_view text) {
  node.append_attribute(name).set_value(as_xml_text(text).c_str());
}

void set_count_attribute(pugi::xml_node node, const char* name, std::size_t count) {
  node.append_attribute(name).set_value(static_cast<unsigned long long>(count));
}

}  // namespace

JunitCaseName junit_case_name(const TestDescriptor& test, std::string_view suite_name) {
  const std::string_view name = test.name.view();
  if (test.kind != TestKind::Unit)
    return {std::string(kind_classname(test.kind)), std::string(name)};
  // The last separator splits the name: "a::b::c" gives class "a::b" and name "c", the 2 skipping
  // the separator itself.
  const std::size_t separator = name.rfind("::");
  if (separator == std::string_view::npos) return {std::string(suite_name), std::string(name)};
  return {std::string(name.substr(0, separator)), std::string(name.substr(separator + 2))};
}

std::string junit_seconds(Seconds duration) { return fixed_seconds(duration, 6); }

xaru_debug::WriteResult JunitReportWriter::suite_started(std::size_t test_count) {
  cases_.reserve(test_count);
  return {};
}

xaru_debug::WriteResult JunitReportWriter::test_started(const TestDescriptor&) { return {}; }

xaru_debug::WriteResult JunitReportWriter::test_ended(const TestDescriptor& test,
                                                      const TestOutcome& outcome) {
  // The whole name is kept beside the split one because suite_ended sorts by it.
  Case entry{.test_name = std::string(test.name.view()),
             .name = junit_case_name(test, suite_name_),
             .kind = outcome.kind,
             .duration = outcome.duration,
             .message = {},
             .output = {}};
  switch (outcome.kind) {
    case TestOutcome::Kind::Passed: break;
    case TestOutcome::Kind::Failed:
      entry.message = outcome.message;
      entry.output = outcome.captured_output;
      break;
    case TestOutcome::Kind::Ignored:
      if (test.ignore_message) entry.message = std::string(test.ignore_message->view());
      break;
  }
  cases_.push_back(std::move(entry));
  return {};
}

xaru_debug::WriteResult JunitReportWriter::suite_ended(const RunSummary& summary) {
  // Tests end in any order when they run at once, so tests of equal names keep no order.
  std::ranges::sort(cases_, {}, &Case::test_name);
  // Counted from the cases, not taken from the summary, so the attributes agree with the elements
  // written below.
  std::size_t failures = 0;
  std::size_t skipped = 0;
  for (const Case& entry : cases_) {
    if (entry.kind == TestOutcome::Kind::Failed) ++failures;
    if (entry.kind == TestOutcome::Kind::Ignored) ++skipped;
  }

  pugi::xml_document document;
  // With a declaration node in the tree, pugixml adds no default one of its own; the encoding
  // named here must match the one passed to save.
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version").set_value("1.0");
  declaration.append_attribute("encoding").set_value("UTF-8");
  pugi::xml_node suite = document.append_child("testsuites").append_child("testsuite");
  set_text_attribute(suite, "name", suite_name_);
  set_count_attribute(suite, "tests", cases_.size());
  set_count_attribute(suite, "failures", failures);
  set_count_attribute(suite, "errors", 0);
  set_count_attribute(suite, "skipped", skipped);
  suite.append_attribute("time").set_value(junit_seconds(summary.duration).c_str());

  for (const Case& entry : cases_) {
    pugi::xml_node testcase = suite.append_child("testcase");
    set_text_attribute(testcase, "classname", entry.name.classname);
    set_text_attribute(testcase, "name", entry.name.name);
    testcase.append_attribute("time").set_value(junit_seconds(entry.duration).c_str());
    switch (entry.kind) {
      case TestOutcome::Kind::Passed: break;
      case TestOutcome::Kind::Failed: {
        // Added even without a message or output, since the element itself marks the case as
        // failed.
        pugi::xml_node failure = testcase.append_child("failure");
        if (!entry.message.empty()) set_text_attribute(failure, "message", entry.message);
        if (!entry.output.empty()) failure.text().set(as_xml_text(entry.output).c_str());
        break;
      }
      case TestOutcome::Kind::Ignored: {
        pugi::xml_node skip = testcase.append_child("skipped");
        if (!entry.message.empty()) set_text_attribute(skip, "message", entry.message);
        break;
      }
    }
  }

  SinkXmlWriter writer(out_);
  document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
  return writer.result();
}

}  // namespace xaru_test::detail
