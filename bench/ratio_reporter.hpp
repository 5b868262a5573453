// A console reporter that ends the run with a table of throughput ratios: for every
// argument (image size), the subject benchmark's speed divided by each reference's, with the
// spread of every throughput over the repetitions beside its median.
//
//   xaru_bench::RatioReporter reporter(
//       xaru_bench::console_options(argc, argv), "frame_tile",
//       {{"(a)", "calloc_memcpy", "calloc of the output's length + one memcpy"}});
//   benchmark::RunSpecifiedBenchmarks(&reporter);
//
// Throughput is in GiB/s (2^30 bytes per second), the binary unit in which the library's
// own bytes_per_second column is printed.
#ifndef XARU_BENCH_RATIO_REPORTER_HPP_
#define XARU_BENCH_RATIO_REPORTER_HPP_

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace xaru_bench {

/// The console options that the library gives its own console reporter for these
/// arguments: colour only when `--benchmark_color` says so, or, when it is "auto" or not
/// given, when standard output is a terminal that shows colour; tabular counters only with
/// `--benchmark_counters_tabular=true`. A reporter handed to the library does not get them
/// from it, so this reads the same flags from `argv` (the last of each counts).
[[nodiscard]] benchmark::ConsoleReporter::OutputOptions console_options(int argc, char** argv);

/// Registers "min" and "max" beside the library's aggregates (mean, median, stddev, cv),
/// so that the spread reaches the reporter also when only aggregates are displayed.
void add_spread_statistics(benchmark::internal::Benchmark* benchmark);

/// A reference benchmark of the ratio table and the line that says what it measures.
struct Reference {
  std::string label;  ///< its short name in the table, as "(a)"
  std::string name;   ///< the benchmark's name
  std::string description;
};

/// Prints what the console reporter prints, then the ratio table: for each argument, the
/// subject's throughput and, for each reference, the ratio of the subject's median
/// throughput to the reference's (above 1: the subject is faster) and the reference's
/// throughput, each throughput as median [min-max] over the repetitions.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  RatioReporter(OutputOptions options, std::string subject, std::vector<Reference> references)
      : ConsoleReporter(options),
        subject_(std::move(subject)),
        references_(std::move(references)) {}

  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  // Wall seconds per iteration of one benchmark at one argument: of each repetition when
  // the repetitions are reported, else the median, min and max aggregates.
  struct Seconds {
    std::vector<double> repetitions;
    std::map<std::string, double> aggregates;
  };

  std::map<std::string, std::map<std::string, Seconds>> seconds_;
  std::string subject_;
  std::vector<Reference> references_;
};

}  // namespace xaru_bench

#endif  // XARU_BENCH_RATIO_REPORTER_HPP_
