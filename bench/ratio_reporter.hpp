// A console reporter that ends the run with a table of throughput ratios: for every
// argument (image size), the subject benchmark's speed divided by each reference's.
//
//   xaru_bench::RatioReporter reporter("frame_tile", {"calloc_memcpy", "memcpy_touched"});
//   benchmark::RunSpecifiedBenchmarks(&reporter);
#ifndef XARU_BENCH_RATIO_REPORTER_HPP_
#define XARU_BENCH_RATIO_REPORTER_HPP_

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace xaru_bench {

/// Prints what the console reporter prints, then the ratio table. A ratio above 1 means
/// the subject is faster than that reference. Repeated runs count by their median.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  RatioReporter(std::string subject, std::vector<std::string> references)
      : subject_(std::move(subject)), references_(std::move(references)) {}

  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  // Wall seconds per iteration, by benchmark name and then by argument.
  std::map<std::string, std::map<std::string, std::vector<double>>> seconds_;
  std::string subject_;
  std::vector<std::string> references_;
};

}  // namespace xaru_bench

#endif  // XARU_BENCH_RATIO_REPORTER_HPP_
