// Benchmark entry point that, after the usual report, prints for every pair
// "X" / "X_Baseline" how many times slower ours is than the baseline.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Collects times while the groups are reported and compares them only in Finalize, because the two
// halves of a pair can arrive in separate ReportRuns calls.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Leaves out aggregates such as mean and median, and runs without iterations, which have no
      // time per iteration.
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      // A repeated run replaces the earlier time of the same name. The time is in the run's own
      // unit, so both halves of a pair must use the same unit.
      times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const std::string suffix = "_Baseline";
    for (const auto& [name, time] : times_) {
      size_t at = name.find(suffix);
      if (at == std::string::npos) continue;
      // The suffix can stand before appended arguments, so it is cut out of the middle:
      // X_Baseline/600 becomes X/600.
      std::string ours = name.substr(0, at) + name.substr(at + suffix.size());
      auto found = times_.find(ours);
      // A baseline without a partner gets no line, and the check on time keeps the division below
      // from dividing by zero.
      if (found == times_.end() || time <= 0) continue;
      std::printf("ratio %-50s %8.3f (ours / baseline, lower is better)\n", ours.c_str(), found->second / time);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
