// Fuzzes the runner's command-line parsing (parse_command_line) over arbitrary argument
// vectors and environments. On every input the outcome is one of the three it may be, and:
// - run options ask for at least one test thread, when they ask for a number at all;
// - help comes only for -h or --help, with the usage text;
// - an invalid command line says why in one non-empty line, without a line end;
// - parsing the same input again gives the same outcome (the parser keeps no state).
// A crash or a hang (libFuzzer's -timeout) is a finding too.
//
// Input: strings separated by NUL bytes. The first is the program's name; a string that
// starts with byte 0x01 is a variable of the environment, NAME=VALUE; every other string is
// an argument, in order.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "command_line.hpp"
#include "fuzz_check.hpp"

namespace {

using xaru_fuzz::require;
using xaru_test::detail::CommandLine;
using xaru_test::detail::HelpRequested;
using xaru_test::detail::InvalidCommandLine;
using xaru_test::detail::RunOptions;

struct Input {
  std::vector<std::string> arguments;
  std::map<std::string, std::string, std::less<>> environment;
};

Input read_input(std::string_view bytes) {
  Input input;
  while (true) {
    const std::size_t end = bytes.find('\0');
    const std::string_view piece = bytes.substr(0, end);
    if (piece.starts_with('\x01')) {
      const std::string_view variable = piece.substr(1);
      const std::size_t equals = variable.find('=');
      input.environment[std::string(variable.substr(0, equals))] =
          equals == std::string_view::npos ? "" : std::string(variable.substr(equals + 1));
    } else {
      input.arguments.emplace_back(piece);
    }
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return input;
}

CommandLine parse(const Input& input) {
  return xaru_test::detail::parse_command_line(
      input.arguments, [&input](std::string_view name) -> std::optional<std::string> {
        const auto found = input.environment.find(name);
        if (found == input.environment.end()) return std::nullopt;
        return found->second;
      });
}

bool asks_for_help(const std::vector<std::string>& arguments) {
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "-h" || argument == "--help") return true;
    // Short flags may be run together: -qh.
    if (argument.size() > 1 && argument[0] == '-' && argument[1] != '-' &&
        argument.find('h') != std::string_view::npos) {
      return true;
    }
    if (argument.starts_with("--help=")) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Input input = read_input(std::string_view(reinterpret_cast<const char*>(data), size));
  const CommandLine outcome = parse(input);
  require(!outcome.valueless_by_exception(), "the outcome holds a value");
  if (const auto* options = std::get_if<RunOptions>(&outcome)) {
    require(!options->test_threads || *options->test_threads >= 1,
            "a number of test threads is at least 1");
  } else if (const auto* help = std::get_if<HelpRequested>(&outcome)) {
    require(asks_for_help(input.arguments), "help comes only for -h or --help");
    require(!help->text.empty(), "help has its usage text");
  } else {
    const auto& invalid = std::get<InvalidCommandLine>(outcome);
    require(!invalid.message.empty(), "an invalid command line says why");
    require(invalid.message.find('\n') == std::string::npos,
            "an invalid command line says why in one line, without a line end");
  }
  require(parse(input) == outcome, "parsing again gives the same outcome");
  return 0;
}
