/*
 * Finds the self-test's function and its checks by matching the text of the source, not by parsing
 * C++. Both public finders read the file afresh and start from head_index; when that returns
 * lines.size(), the test failure is already recorded and they return an empty result. Indexes
 * count from 0 inside, so 1 is added wherever a SourcePosition is built.
 */
#include "self_test_source.hpp"

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace xaru_driver_test {
namespace {

// The regular expression in head_index spells the same name; the two must change together, since
// this one is searched for in the line that the other accepted.
constexpr std::string_view TEST_NAME = "framing_marks_final_packet";
// Also the beginning of XARU_CHECK_EQ and XARU_CHECK_OK, so one search finds all three.
constexpr std::string_view CHECK_MACRO = "XARU_CHECK";

// The line of the head, counted from 0; lines.size() when there is not exactly one.
std::size_t head_index(const std::vector<std::string>& lines) {
  static const std::regex head(R"(^\s*void\s+framing_marks_final_packet\s*\(\s*\)\s*\{\s*$)");
  std::size_t found = lines.size();
  std::size_t count = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (std::regex_match(lines[i], head)) {
      found = i;
      ++count;
    }
  }
  // EXPECT rather than ASSERT, because ASSERT returns without a value and so needs a void
  // function.
  EXPECT_EQ(count, 1u) << "heads of the test function in " << XARU_SELF_TEST_SOURCE;
  return count == 1 ? found : lines.size();
}

std::string trimmed(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(" \t") + 1 - first);
}

bool is_code(const std::string& line) {
  const std::string text = trimmed(line);
  return !text.empty() && !text.starts_with("//");
}

// Whether the code line before `i` ended a statement or opened a block, so that line `i`
// starts a statement.
bool starts_statement(const std::vector<std::string>& lines, std::size_t i, std::size_t head) {
  // The test comes before the decrement, so j runs from i - 1 down to head and cannot wrap even at
  // head 0. The head line itself ends in an opening brace, which makes the body's first code line
  // a statement start.
  for (std::size_t j = i; j-- > head;) {
    if (!is_code(lines[j])) continue;
    const std::string text = trimmed(lines[j]);
    return text.ends_with(';') || text.ends_with('{') || text.ends_with('}');
  }
  return true;
}

// The parenthesis that closes the first one from index `column` of line index `line` on. The
// checks hold no parenthesis in a literal.
SourcePosition closing_parenthesis(const std::vector<std::string>& lines, std::size_t line,
                                   std::size_t column) {
  std::size_t depth = 0;
  for (std::size_t i = line; i < lines.size(); ++i) {
    for (std::size_t k = i == line ? column : 0; k < lines[i].size(); ++k) {
      if (lines[i][k] == '(') ++depth;
      // Closing parentheses before the first opening one are passed over, which also keeps the
      // unsigned depth from wrapping. For "XARU_CHECK(f(x));" from column index 0, depth goes 1,
      // 2, 1, 0 and the result is column 16.
      if (lines[i][k] == ')' && depth > 0) {
        --depth;
        if (depth == 0) return {i + 1, k + 1};
      }
    }
  }
  ADD_FAILURE() << "unclosed check at line " << line + 1;
  return {};
}

}  // namespace

std::vector<std::string> self_test_source_lines() {
  std::ifstream in(XARU_SELF_TEST_SOURCE);
  EXPECT_TRUE(in) << "cannot read " << XARU_SELF_TEST_SOURCE;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

NameSpan self_test_name_in_head() {
  const std::vector<std::string> lines = self_test_source_lines();
  const std::size_t head = head_index(lines);
  if (head == lines.size()) return {};
  const std::size_t column = lines[head].find(TEST_NAME) + 1;
  return {{head + 1, column}, {head + 1, column + TEST_NAME.size()}};
}

std::vector<CheckSite> self_test_checks() {
  const std::vector<std::string> lines = self_test_source_lines();
  const std::size_t head = head_index(lines);
  std::vector<CheckSite> checks;
  if (head == lines.size()) return checks;
  // The body ends at the first line that closes a block at the head's indentation.
  const std::string closing = lines[head].substr(0, lines[head].find_first_not_of(" \t")) + "}";
  for (std::size_t i = head + 1; i < lines.size() && lines[i] != closing; ++i) {
    const std::size_t macro = lines[i].find(CHECK_MACRO);
    if (!is_code(lines[i]) || macro == std::string::npos || !starts_statement(lines, i, head)) {
      continue;
    }
    CheckSite check{{i + 1, macro + 1}, {}, lines[i]};
    // Only j advances, so the outer loop still visits the continuation lines and leaves them to
    // starts_statement.
    for (std::size_t j = i; !trimmed(lines[j]).ends_with(';') && j + 1 < lines.size();) {
      check.statement += "\n" + lines[++j];
    }
    check.closing = closing_parenthesis(lines, i, macro);
    checks.push_back(std::move(check));
  }
  return checks;
}

SourcePosition reported_position(const CheckSite& check) {
#if defined(__clang__)
  return check.closing;
#else
  return check.position;
#endif
}

std::string location_text(SourcePosition position) {
  return std::string(SELF_TEST_SOURCE_PATH) + ":" + std::to_string(position.line) + ":" +
         std::to_string(position.column);
}

}  // namespace xaru_driver_test
