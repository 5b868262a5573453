// The message of an invalid command line is one line, whatever the arguments and the
// environment hold (a fuzzed argument with a line feed once made it two).
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "command_line.hpp"

namespace xaru_test::detail {
namespace {

TEST(CommandLine, InvalidCommandLineIsOneLineWhateverItQuotes) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::map<std::string, std::string, std::less<>> environment;
    std::string quoted;  // what the message must show of the offending text
  };
  const Case cases[] = {
      {"unknown option with a line feed", {"selftest", "--lis\nt"}, {}, "--lis\\nt"},
      {"option value with a carriage return", {"selftest", "--format", "json\r"}, {}, "'json\\r'"},
      {"variable with a line feed", {"selftest"}, {{"XARU_TEST_THREADS", "2\n"}}, "'2\\n'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandLine parsed =
        parse_command_line(c.arguments, [&c](std::string_view name) -> std::optional<std::string> {
          const auto found = c.environment.find(name);
          if (found == c.environment.end()) return std::nullopt;
          return found->second;
        });
    const auto* invalid = std::get_if<InvalidCommandLine>(&parsed);
    ASSERT_NE(invalid, nullptr);
    EXPECT_EQ(invalid->message.find_first_of("\r\n"), std::string::npos) << invalid->message;
    EXPECT_NE(invalid->message.find(c.quoted), std::string::npos) << invalid->message;
  }
}

}  // namespace
}  // namespace xaru_test::detail
