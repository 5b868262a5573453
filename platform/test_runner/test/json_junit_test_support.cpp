/*
 * Parses JSON lines in process, and hands XML to two outside programs, python3 and xmllint,
 * through a temporary file that lives as long as the call. Problems reach the test in two ways:
 * the JSON and junitparser readers record a gtest failure themselves, while the lint function
 * returns its complaint as text for the caller to compare. A separate guard swaps the process-wide
 * C++ and C locales, so guards have to nest.
 */
#include "json_junit_test_support.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "xaru_runtime_testing/run_program.hpp"

namespace xaru_test_testing {
namespace {

// A file that holds `text` for the guard's lifetime.
class TemporaryFile {
 public:
  // The process id keeps names apart between test programs running at once, and the counter keeps
  // them apart within one.
  explicit TemporaryFile(const std::string& text) {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("xaru_junit_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".xml");
    // The stream is a temporary that closes at the end of this statement, so the text is flushed
    // before another program opens the path.
    std::ofstream(path_, std::ios::binary) << text;
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }

  [[nodiscard]] std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

class CommaNumpunct final : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // Groups of three digits: 1234.5 streamed under this facet can read 1.234,5.
  std::string do_grouping() const override { return "\3"; }
};

}  // namespace

std::vector<nlohmann::json> parse_json_lines(std::string_view text) {
  std::vector<nlohmann::json> events;
  EXPECT_TRUE(text.empty() || text.back() == '\n') << "the last line has no line feed";
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    EXPECT_FALSE(line.empty()) << "an empty line";
    // With exceptions off, bad input gives a discarded value instead of a throw, so one bad line
    // does not hide the lines after it.
    nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_discarded()) {
      ADD_FAILURE() << "not one JSON value: " << line;
      continue;
    }
    events.push_back(std::move(event));
  }
  return events;
}

std::optional<nlohmann::json> read_with_junitparser(const std::string& xml) {
  const TemporaryFile file(xml);
  xaru_runtime_testing::ProgramRun reader;
  reader.program = "/usr/bin/python3";
  reader.arguments = {XARU_JUNIT_READ_SCRIPT, file.path()};
  auto run = xaru_runtime_testing::run_program(reader);
  if (!run) {
    ADD_FAILURE() << "cannot start python3: " << run.error().message();
    return std::nullopt;
  }
  // An empty exit status also compares unequal to 0, so a run that has none counts as refused.
  if (run->exit_status != 0) {
    ADD_FAILURE() << "junitparser refused the report: " << run->error_output << "\n" << xml;
    return std::nullopt;
  }
  nlohmann::json read = nlohmann::json::parse(run->output, nullptr, false);
  if (read.is_discarded()) {
    ADD_FAILURE() << "junit_read.py printed no JSON: " << run->output;
    return std::nullopt;
  }
  return read;
}

std::string xmllint_complaints(const std::string& xml) {
  const TemporaryFile file(xml);
  xaru_runtime_testing::ProgramRun lint;
  lint.program = "/usr/bin/xmllint";
  lint.arguments = {"--noout", file.path()};
  auto run = xaru_runtime_testing::run_program(lint);
  if (!run) return "cannot start xmllint: " + run.error().message();
  if (run->exit_status == 0 && run->error_output.empty() && run->output.empty()) return "";
  return run->output + run->error_output + "(exit status " +
         std::to_string(run->exit_status.value_or(-1)) + ")";
}

// The combined C++ locale has no name, so the C locale needs a setlocale call of its own. The old
// C locale's name is copied into a string because a later setlocale may overwrite the buffer it
// came from. The last argument of setenv, 0, keeps a LOCPATH that is already set.
DecimalCommaLocale::DecimalCommaLocale()
    : previous_cpp_(std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct))),
      previous_c_(std::setlocale(LC_ALL, nullptr)) {
#ifdef XARU_TEST_LOCALE_DIR
  // The build makes de_DE.UTF-8 there with localedef when the system has none installed.
  ::setenv("LOCPATH", XARU_TEST_LOCALE_DIR, 0);
#endif
  // Not an initializer: LOCPATH must be set first.
  // NOLINTNEXTLINE(cppcoreguidelines-prefer-member-initializer)
  c_locale_set_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  if (c_locale_set_) {
    EXPECT_EQ(std::string(std::localeconv()->decimal_point), ",");
  } else {
    std::fprintf(stderr, "note: no de_DE.UTF-8 locale: only the C++ locale has a decimal comma\n");
  }
}

DecimalCommaLocale::~DecimalCommaLocale() {
  std::setlocale(LC_ALL, previous_c_.c_str());
  std::locale::global(previous_cpp_);
}

}  // namespace xaru_test_testing
