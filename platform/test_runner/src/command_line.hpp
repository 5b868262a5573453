// The runner's command line: the options a run is given, parsed (by CLI11) into the run's
// options, the help text, or the error of an invalid command line. It prints nothing and
// ends nothing; the environment is read only through the lookup it is given.
//
//   const std::vector<std::string> arguments = {"selftest", "--exact", "tests::framing"};
//   auto parsed = xaru_test::detail::parse_command_line(
//       arguments, [](std::string_view) { return std::optional<std::string>(); });
//   if (const auto* options = std::get_if<xaru_test::detail::RunOptions>(&parsed)) { ... }
//
// Options: FILTER... (positional), --exact, --skip FILTER (repeatable), --ignored,
// --include-ignored, --exclude-should-stop, --list, --format pretty|terse|json|junit,
// -q/--quiet, --test-threads N, --nocapture, --report-time, --ensure-time, -h/--help.
// Environment: XARU_TEST_THREADS (when --test-threads is not given), XARU_TEST_NOCAPTURE
// ("1" for --nocapture, "0" for capture), and, with --report-time or --ensure-time,
// XARU_TEST_TIME_UNIT, XARU_TEST_TIME_INTEGRATION, XARU_TEST_TIME_DOC as "WARN,CRITICAL"
// in milliseconds.
#ifndef XARU_TEST_SRC_COMMAND_LINE_HPP_
#define XARU_TEST_SRC_COMMAND_LINE_HPP_

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "run_options.hpp"

namespace xaru_test::detail {

/// -h or --help: the usage, to be printed on standard output.
struct HelpRequested {
  std::string text;

  friend bool operator==(const HelpRequested&, const HelpRequested&) = default;
};

/// The command line (or the environment) is invalid: `message` is the one line that says
/// why, without a line end.
struct InvalidCommandLine {
  std::string message;

  friend bool operator==(const InvalidCommandLine&, const InvalidCommandLine&) = default;
};

using CommandLine = std::variant<RunOptions, HelpRequested, InvalidCommandLine>;

/// The value of an environment variable, or none when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

/// The variables that stand in for options.
inline constexpr std::string_view THREADS_VARIABLE = "XARU_TEST_THREADS";
inline constexpr std::string_view NOCAPTURE_VARIABLE = "XARU_TEST_NOCAPTURE";

/// Parses `arguments` (the program name first; an empty span reads as no arguments) with
/// the environment that `environment` gives. Any text is accepted: whatever is not a valid
/// command line yields InvalidCommandLine.
[[nodiscard]] CommandLine parse_command_line(std::span<const std::string> arguments,
                                             const EnvironmentLookup& environment);

/// A lookup in the process's environment.
[[nodiscard]] EnvironmentLookup process_environment();

}  // namespace xaru_test::detail

#endif  // XARU_TEST_SRC_COMMAND_LINE_HPP_
