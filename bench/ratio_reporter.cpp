/*
 * Collects wall seconds per iteration while the benchmarks run and turns them into a throughput
 * table at the end. ReportRuns files each result under benchmark name and argument text; Finalize
 * looks the subject and its references up by the same two keys, and spread_of reduces each entry
 * to median, fastest and slowest. Times stay in seconds until they are printed. console_options
 * has to see argv before benchmark::Initialize, which removes the flags it recognises.
 */
#include "ratio_reporter.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace xaru_bench {
namespace {

constexpr double GIB = 1024.0 * 1024.0 * 1024.0;

// The library's reading of a flag value: these are true, and any other value is false.
bool is_truthy(std::string_view value) {
  std::string lower(value);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // Empty counts as true because last_flag returns an empty value for a bare `--name`.
  return lower.empty() || lower == "1" || lower == "t" || lower == "true" || lower == "y" ||
         lower == "yes" || lower == "on";
}

// The value of the last `--name=value` (or bare `--name`) in argv, if any.
std::optional<std::string_view> last_flag(int argc, char** argv, std::string_view name) {
  std::optional<std::string_view> found;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (!argument.starts_with("--") && !argument.starts_with("-")) continue;
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    if (!argument.starts_with(name)) continue;
    argument.remove_prefix(name.size());
    // After the name only the end or '=' is accepted, so a longer flag that merely begins with
    // this name is passed over. The returned view points into argv.
    if (argument.empty()) {
      found = argument;
    } else if (argument.front() == '=') {
      found = argument.substr(1);
    }
  }
  return found;
}

// A terminal that shows colour: standard output is one, and TERM names a kind of terminal.
bool is_colour_terminal() {
  const char* term = std::getenv("TERM");
  return isatty(STDOUT_FILENO) != 0 && term != nullptr && *term != '\0' &&
         std::string_view(term) != "dumb";
}

// Takes a copy because it sorts. The list must not be empty; spread_of checks that first. {3, 1,
// 2} gives 2, and {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
  std::ranges::sort(values);
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string describe_size(std::uint64_t bytes) {
  static constexpr const char* UNITS[] = {"B", "KiB", "MiB", "GiB"};
  std::size_t unit = 0;
  // Moves up a unit only while the division is exact, so no size is rounded: 65536 becomes "64
  // KiB", while 1536 stays "1536 B".
  while (unit + 1 < std::size(UNITS) && bytes >= 1024 && bytes % 1024 == 0) {
    bytes /= 1024;
    ++unit;
  }
  return std::to_string(bytes) + " " + UNITS[unit];
}

// Median, fastest and slowest seconds per iteration.
struct Spread {
  double median;
  double fastest;
  double slowest;
};

std::optional<Spread> spread_of(const std::map<std::string, double>& aggregates,
                                const std::vector<double>& repetitions) {
  // Single repetitions win over aggregates when both were reported. Without either repetitions or
  // a median there is no result, and a missing min or max falls back to the median.
  if (!repetitions.empty()) {
    return Spread{median(repetitions), std::ranges::min(repetitions),
                  std::ranges::max(repetitions)};
  }
  const auto median_found = aggregates.find("median");
  if (median_found == aggregates.end()) return std::nullopt;
  const auto fastest = aggregates.find("min");
  const auto slowest = aggregates.find("max");
  return Spread{median_found->second,
                fastest != aggregates.end() ? fastest->second : median_found->second,
                slowest != aggregates.end() ? slowest->second : median_found->second};
}

// "12.34 [12.00-12.50]": GiB/s at the median, then at the slowest and the fastest repetition.
std::string describe_throughput(double bytes, const Spread& seconds) {
  std::ostringstream text;
  // The longest time gives the lowest throughput, so it comes first in the brackets: 1 GiB at a
  // median of 0.5 s, slowest 1 s, fastest 0.25 s, prints "2.00 [1.00-4.00]".
  text << std::fixed << std::setprecision(2) << bytes / seconds.median / GIB << " ["
       << bytes / seconds.slowest / GIB << "-" << bytes / seconds.fastest / GIB << "]";
  return text.str();
}

}  // namespace

benchmark::ConsoleReporter::OutputOptions console_options(int argc, char** argv) {
  int options = benchmark::ConsoleReporter::OO_None;
  const std::optional<std::string_view> colour = last_flag(argc, argv, "benchmark_color");
  const std::string_view colour_mode = colour.value_or("auto");
  if (colour_mode == "auto" ? is_colour_terminal() : is_truthy(colour_mode)) {
    options |= benchmark::ConsoleReporter::OO_Color;
  }
  const std::optional<std::string_view> tabular =
      last_flag(argc, argv, "benchmark_counters_tabular");
  if (tabular.has_value() && is_truthy(*tabular)) {
    options |= benchmark::ConsoleReporter::OO_Tabular;
  }
  return static_cast<benchmark::ConsoleReporter::OutputOptions>(options);
}

void add_spread_statistics(benchmark::internal::Benchmark* benchmark) {
  // The names "min" and "max" are the keys that spread_of looks up, so they must change together.
  benchmark->ComputeStatistics(
      "min", [](const std::vector<double>& values) { return std::ranges::min(values); });
  benchmark->ComputeStatistics(
      "max", [](const std::vector<double>& values) { return std::ranges::max(values); });
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // Failed runs carry no usable time, and zero iterations would divide by zero below.
    if (run.error_occurred || run.iterations == 0) continue;
    const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
    Seconds& times = seconds_[run.run_name.function_name][run.run_name.args];
    if (run.run_type == Run::RT_Iteration) {
      // The unit check keeps out aggregates that are not times, such as cv, which is a percentage.
      times.repetitions.push_back(seconds);
    } else if (run.aggregate_unit == benchmark::kTime) {
      // With --benchmark_display_aggregates_only these come instead of the repetitions.
      times.aggregates[run.aggregate_name] = seconds;
    }
  }
}

void RatioReporter::Finalize() {
  const auto subject = seconds_.find(subject_);
  // No table when the subject never reported a usable run, for instance when a filter left it out.
  if (subject == seconds_.end()) return;
  std::vector<std::string> sizes;
  for (const auto& [size, times] : subject->second) sizes.push_back(size);
  // Sorts by number, since as text "1048576" would come before "993". std::stoull throws on text
  // that does not begin with a number, so the subject's benchmarks need a numeric argument.
  std::ranges::sort(sizes, {}, [](const std::string& size) { return std::stoull(size); });

  std::ostream& out = GetOutputStream();
  out << "\n"
      << subject_ << " over each reference: throughput of image bytes in GiB/s (2^30 bytes/s),\n"
      << "median [slowest-fastest] over the repetitions; a ratio is of the medians, above 1\n"
      << "when " << subject_ << " is faster.\n";
  for (const Reference& reference : references_) {
    out << "  " << reference.label << " " << reference.name << ": " << reference.description
        << "\n";
  }

  constexpr int IMAGE_COLUMN = 9;
  constexpr int SUBJECT_COLUMN = 22;
  constexpr int REFERENCE_COLUMN = 30;
  out << std::left << std::setw(IMAGE_COLUMN) << "image" << std::setw(SUBJECT_COLUMN)
      << subject_ + " GiB/s";
  for (const Reference& reference : references_) {
    // The last column gets no padding, which avoids trailing spaces.
    const bool last = &reference == &references_.back();
    out << "| " << std::setw(last ? 0 : REFERENCE_COLUMN)
        << "/ " + reference.label + " (its GiB/s)";
  }
  out << "\n";

  for (const std::string& size : sizes) {
    const auto bytes = static_cast<double>(std::stoull(size));
    const Seconds& subject_times = subject->second.at(size);
    const std::optional<Spread> subject_seconds =
        spread_of(subject_times.aggregates, subject_times.repetitions);
    // The entry can exist without a median, as when only a cv aggregate arrived; the row is then
    // dropped.
    if (!subject_seconds) continue;
    out << std::left << std::setw(IMAGE_COLUMN) << describe_size(std::stoull(size))
        << std::setw(SUBJECT_COLUMN) << describe_throughput(bytes, *subject_seconds);
    for (const Reference& reference : references_) {
      // Built as one string first, because std::setw pads only the next item written, not the
      // whole cell.
      std::ostringstream cell;
      const auto found = seconds_.find(reference.name);
      std::optional<Spread> reference_seconds;
      if (found != seconds_.end() && found->second.contains(size)) {
        const Seconds& times = found->second.at(size);
        reference_seconds = spread_of(times.aggregates, times.repetitions);
      }
      if (reference_seconds) {
        // Throughput is bytes over seconds, so the bytes cancel and the ratio turns round:
        // reference 0.3 s over subject 0.2 s prints "1.50x", the subject being faster.
        cell << std::fixed << std::setprecision(2)
             << reference_seconds->median / subject_seconds->median << "x ("
             << describe_throughput(bytes, *reference_seconds) << ")";
      } else {
        // The reference has no usable result at this size; the dash keeps the later columns in
        // place.
        cell << "-";
      }
      const bool last = &reference == &references_.back();
      out << "| " << std::setw(last ? 0 : REFERENCE_COLUMN) << cell.str();
    }
    out << "\n";
  }
}

}  // namespace xaru_bench
