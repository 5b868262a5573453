/*
 * Reads a run's settings in two stages. CLI11 first writes the raw arguments into a ParsedOptions,
 * which keeps the thread count and the format as text. settle_options then checks those texts,
 * adds what the environment says and fills the RunOptions. For the thread count and for capture,
 * an option on the command line wins and its variable is not even read. A failure in either stage
 * becomes an InvalidCommandLine, whose message passes through one_line because it may quote an
 * argument or a variable.
 */
#include "command_line.hpp"

#include <charconv>
#include <cstdlib>
#include <exception>
#include <vector>

#include <CLI/CLI.hpp>

#include "report_forms.hpp"

namespace xaru_test::detail {
namespace {

// What CLI11 fills in; turned into RunOptions once it is known to be valid.
struct ParsedOptions {
  std::vector<std::string> filters;
  std::vector<std::string> skip_filters;
  bool exact = false;
  bool ignored = false;
  bool include_ignored = false;
  bool exclude_should_stop = false;
  bool list = false;
  // Empty means that --format was not given, which is what lets --quiet choose the form.
  std::optional<std::string> format;
  bool quiet = false;
  // Kept as text so that parse_thread_count decides what is a number, by the same rule as for the
  // environment variable.
  std::optional<std::string> test_threads;
  bool nocapture = false;
  bool report_time = false;
  bool ensure_time = false;
};

// Binds each option to a field of `parsed` by reference, so `parsed` must stay alive until
// app.parse() has returned.
void describe_options(CLI::App& app, ParsedOptions& parsed) {
  app.add_option("FILTER", parsed.filters, "Run only the tests whose name contains any FILTER");
  app.add_flag("--exact", parsed.exact, "A FILTER or --skip value selects only a name equal to it");
  // Each --skip takes exactly one value and repeated ones add up: `--skip a b --skip c` skips a
  // and c, and leaves b as a FILTER.
  app.add_option("--skip", parsed.skip_filters,
                 "Leave out the tests whose name contains FILTER (repeatable)")
      ->type_name("FILTER")
      ->expected(1)
      ->allow_extra_args(false)  // the values after the first are filters
      ->take_all();
  // The pointer is kept for excludes() below: giving both flags is a parse error, so
  // settle_options never sees both set.
  auto* ignored = app.add_flag("--ignored", parsed.ignored, "Run only the ignored tests");
  app.add_flag("--include-ignored", parsed.include_ignored, "Run the ignored tests as well")
      ->excludes(ignored);
  app.add_flag("--exclude-should-stop", parsed.exclude_should_stop,
               "Leave out every test that is expected to stop");
  app.add_flag("--list", parsed.list, "List the tests instead of running them");
  app.add_option("--format", parsed.format,
                 "The report's form: pretty (the default), terse, json or junit")
      ->type_name("pretty|terse|json|junit");
  app.add_flag("-q,--quiet", parsed.quiet, "The terse form, unless --format says otherwise");
  app.add_option("--test-threads", parsed.test_threads,
                 "Run at most N tests at once (default: the CPUs the process may use; "
                 "environment XARU_TEST_THREADS)")
      ->type_name("N");
  app.add_flag("--nocapture", parsed.nocapture,
               "Do not capture test output: reports go to standard error at once "
               "(environment XARU_TEST_NOCAPTURE=1)");
  app.add_flag("--report-time", parsed.report_time,
               "Show each test's duration and mark a slow one (limits in milliseconds from "
               "XARU_TEST_TIME_UNIT, XARU_TEST_TIME_INTEGRATION, XARU_TEST_TIME_DOC as "
               "WARN,CRITICAL)");
  app.add_flag("--ensure-time", parsed.ensure_time,
               "As --report-time, and fail a test that reached its kind's critical limit");
}

// Accepts decimal digits only, so "", "+4", " 4" and "4x" give none, while "007" gives 7.
std::optional<std::size_t> parse_thread_count(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::size_t count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  // The digits may still be too many for std::size_t, which from_chars reports as an error; 0 is
  // refused because a run needs at least one thread.
  if (error != std::errc() || end != text.data() + text.size() || count == 0) return std::nullopt;
  return count;
}

// Matches the exact spelling only: "JSON" gives none, which settle_options turns into an error.
std::optional<ReportFormat> parse_format(std::string_view text) {
  if (text == "pretty") return ReportFormat::Pretty;
  if (text == "terse") return ReportFormat::Terse;
  if (text == "json") return ReportFormat::Json;
  if (text == "junit") return ReportFormat::Junit;
  return std::nullopt;
}

std::string in_quotes(std::string_view text) { return "'" + std::string(text) + "'"; }

// The message stays one line whatever an argument or a variable holds: a line feed or a
// carriage return that came with one is written as \n or \r.
std::string one_line(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (const char c : text) {
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else {
      line += c;
    }
  }
  return line;
}

// Fills `options` from `parsed` and the environment; returns the error of an invalid value.
std::optional<std::string> settle_options(const ParsedOptions& parsed,
                                          const EnvironmentLookup& environment,
                                          RunOptions& options) {
  options.selection = {
      .filters = parsed.filters,
      .skip_filters = parsed.skip_filters,
      .exact = parsed.exact,
      .ignored = parsed.ignored           ? IgnoredMode::Only
                 : parsed.include_ignored ? IgnoredMode::Include
                                          : IgnoredMode::Skip,
      .exclude_should_stop = parsed.exclude_should_stop,
  };
  options.list = parsed.list;

  // An explicit --format wins over --quiet, so `-q --format json` gives the JSON form.
  if (parsed.format) {
    const auto format = parse_format(*parsed.format);
    if (!format) {
      return "--format: " + in_quotes(*parsed.format) + " is not one of pretty, terse, json, junit";
    }
    options.format = *format;
  } else if (parsed.quiet) {
    options.format = ReportFormat::Terse;
  }
  // Only --format chooses a form that may lack a listing or a report.
  if (options.list && !has_listing_form(options.format)) {
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): set, as said above
    return "--format " + *parsed.format + " has no listing form for --list";
  }
  if (!options.list && !has_report_form(options.format)) {
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): set, as said above
    return "--format " + *parsed.format + " is not available in this runner";
  }

  // With --test-threads given, a malformed variable does no harm because it is not looked up. A
  // variable that is set but empty counts as given and is refused.
  if (parsed.test_threads) {
    options.test_threads = parse_thread_count(*parsed.test_threads);
    if (!options.test_threads) {
      return "--test-threads: " + in_quotes(*parsed.test_threads) + " is not a number above 0";
    }
  } else if (const auto threads = environment(THREADS_VARIABLE)) {
    options.test_threads = parse_thread_count(*threads);
    if (!options.test_threads) {
      return std::string(THREADS_VARIABLE) + ": " + in_quotes(*threads) +
             " is not a number above 0";
    }
  }

  if (parsed.nocapture) {
    options.capture = Capture::Off;
  } else if (const auto nocapture = environment(NOCAPTURE_VARIABLE)) {
    // Only these two spellings pass; "true" or an empty value ends in an error instead of being
    // read as off.
    if (*nocapture != "0" && *nocapture != "1") {
      return std::string(NOCAPTURE_VARIABLE) + ": " + in_quotes(*nocapture) + " is not 0 or 1";
    }
    options.capture = *nocapture == "1" ? Capture::Off : Capture::On;
  }

  // --ensure-time includes what --report-time does, so it is tested first and wins when both are
  // given.
  options.time.mode = parsed.ensure_time   ? TimeMode::Ensure
                      : parsed.report_time ? TimeMode::Report
                                           : TimeMode::Off;
  // The limit variables are read only when durations matter, so a malformed one cannot stop a run
  // without time options.
  if (options.time.mode != TimeMode::Off) {
    const std::pair<std::string_view, DurationLimits*> overrides[] = {
        {UNIT_TIME_VARIABLE, &options.time.limits.unit},
        {INTEGRATION_TIME_VARIABLE, &options.time.limits.integration},
        {DOCUMENTATION_TIME_VARIABLE, &options.time.limits.documentation},
    };
    // An unset variable leaves the limits that RunOptions started with. The first malformed one
    // ends the loop, when earlier limits may already be stored; that is harmless, since
    // parse_command_line drops the options on an error.
    for (const auto& [variable, limits] : overrides) {
      const auto text = environment(variable);
      if (!text) continue;
      const auto parsed_limits = parse_duration_limits(*text);
      if (!parsed_limits) {
        return std::string(variable) + ": " + in_quotes(*text) +
               " is not WARN,CRITICAL in milliseconds, WARN not above CRITICAL";
      }
      *limits = *parsed_limits;
    }
  }
  return std::nullopt;
}

}  // namespace

CommandLine parse_command_line(std::span<const std::string> arguments,
                               const EnvironmentLookup& environment) {
  const std::string program = arguments.empty() ? "" : arguments.front();
  CLI::App app("Runs the tests of this program and reports them on standard output.", program);
  ParsedOptions parsed;
  app.set_help_flag("-h,--help", "Print this usage on standard output and end");
  describe_options(app, parsed);

  // CLI11 takes the arguments after the program name, last first.
  std::vector<std::string> reversed;
  // rend() - 1 stops short of the program name: {"selftest", "--exact", "a"} becomes {"a",
  // "--exact"}. An empty span has no such position, hence the check.
  if (!arguments.empty()) reversed.assign(arguments.rbegin(), arguments.rend() - 1);
  try {
    // CLI11 reports help requests and bad arguments alike by throwing. Both help exceptions derive
    // from ParseError, so their handlers must come before its own, or asking for help would read
    // as an invalid command line.
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return HelpRequested{app.help()};
  } catch (const CLI::CallForAllHelp&) {
    return HelpRequested{app.help("", CLI::AppFormatMode::All)};
  } catch (const CLI::ParseError& error) {
    return InvalidCommandLine{one_line(error.what())};
  }

  // Reached only after a clean parse, so --help works even when a variable holds an invalid value.
  RunOptions options;
  if (auto invalid = settle_options(parsed, environment, options)) {
    return InvalidCommandLine{one_line(*invalid)};
  }
  return options;
}

// The lookup holds no state and reads the environment afresh at each call. A variable that is set
// but empty yields an empty string, not none.
EnvironmentLookup process_environment() {
  return [](std::string_view name) -> std::optional<std::string> {
    // getenv needs a terminating zero, which a string_view does not promise, so the name is copied
    // first.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

}  // namespace xaru_test::detail
