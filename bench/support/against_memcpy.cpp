#include "bench/support/against_memcpy.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "framework/pcclock.h"

namespace {

// Collects every repetition's time per iteration, in microseconds, while
// the console shows the runs as usual.
class summary_reporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::vector<double>> microseconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred && run.aggregate_name.empty())
        microseconds[run.run_name.function_name].push_back(
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6);
  }
};

struct spread {
  double min, median, max;
};

spread spread_of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  return {v.front(), median, v.back()};
}

}  // namespace

int run_against_memcpy(int argc, char** argv, const std::vector<frame_benchmark>& frames) {
  benchmark::Initialize(&argc, argv);
  summary_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto copy = reporter.microseconds.find("BM_Memcpy64000");
  if (copy != reporter.microseconds.end()) {
    const spread c = spread_of(copy->second);
    // One refresh period is 800 x 449 dots at 25.175 MHz.
    const double period_us =
        1e6 * static_cast<double>(pc_dots_per_refresh) / static_cast<double>(pc_dot_clock_hz);
    std::printf("\n64000-byte memcpy: min %.3f / median %.3f / max %.3f us\n", c.min, c.median,
                c.max);
    for (const frame_benchmark& f : frames) {
      const auto frame = reporter.microseconds.find(f.name);
      if (frame == reporter.microseconds.end()) continue;
      const spread s = spread_of(frame->second);
      std::printf(
          "%s: min %.2f / median %.2f / max %.2f us = %.1f x the memcpy (median); "
          "%.3f%% of a 70.086 Hz refresh period (%.1f us)",
          f.label, s.min, s.median, s.max, s.median / c.median, 100.0 * s.median / period_us,
          period_us);
      if (f.budget_percent > 0)
        std::printf(", budget %g%% = %.1f us", f.budget_percent,
                    period_us * f.budget_percent / 100.0);
      std::printf("\n");
    }
  }
  benchmark::Shutdown();
  return 0;
}
