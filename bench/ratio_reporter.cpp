#include "ratio_reporter.hpp"

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>

namespace xaru_bench {
namespace {

double median(std::vector<double> values) {
  std::ranges::sort(values);
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string describe_size(std::uint64_t bytes) {
  static constexpr const char* UNITS[] = {"B", "KiB", "MiB", "GiB"};
  std::size_t unit = 0;
  while (unit + 1 < std::size(UNITS) && bytes >= 1024 && bytes % 1024 == 0) {
    bytes /= 1024;
    ++unit;
  }
  return std::to_string(bytes) + " " + UNITS[unit];
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred || run.iterations == 0) continue;
    const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
    std::vector<double>& times = seconds_[run.run_name.function_name][run.run_name.args];
    if (run.run_type == Run::RT_Iteration) {
      times.push_back(seconds);
    } else if (run.aggregate_name == "median") {
      // Shown instead of the repetitions (--benchmark_display_aggregates_only).
      times.assign(1, seconds);
    }
  }
}

void RatioReporter::Finalize() {
  const auto subject = seconds_.find(subject_);
  if (subject == seconds_.end()) return;
  std::vector<std::string> sizes;
  for (const auto& [size, times] : subject->second) sizes.push_back(size);
  std::ranges::sort(sizes, {}, [](const std::string& size) { return std::stoull(size); });

  std::ostream& out = GetOutputStream();
  out << "\n" << subject_ << " throughput over each reference's: ratio (reference GB/s)\n";
  out << std::left << std::setw(10) << "image" << subject_ << " GB/s";
  for (const std::string& reference : references_) out << " | " << reference;
  out << "\n";
  for (const std::string& size : sizes) {
    const double bytes = static_cast<double>(std::stoull(size));
    const double subject_seconds = median(subject->second.at(size));
    out << std::left << std::setw(10) << describe_size(std::stoull(size)) << std::right
        << std::setw(static_cast<int>(subject_.size() + 5)) << std::fixed << std::setprecision(2)
        << bytes / subject_seconds / 1e9;
    for (const std::string& reference : references_) {
      std::ostringstream cell;
      cell << std::fixed << std::setprecision(2);
      const auto found = seconds_.find(reference);
      if (found != seconds_.end() && found->second.contains(size)) {
        const double reference_seconds = median(found->second.at(size));
        cell << reference_seconds / subject_seconds << "x (" << bytes / reference_seconds / 1e9
             << ")";
      } else {
        cell << "-";
      }
      out << " | " << std::left << std::setw(static_cast<int>(reference.size())) << cell.str();
    }
    out << "\n";
  }
}

}  // namespace xaru_bench
