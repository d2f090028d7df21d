// One glow frame as the picture part makes it (feeding, smoothing, and the
// copy of the shown rows to the screen) on the show's own 1.dgf, beside a
// plain 64000-byte memcpy measured in the same run. The summary gives the
// frame's min/median/max over the repetitions, its ratio to the memcpy and
// its share of a 70.086 Hz refresh period, whose 0.5% is the frame's budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "framework/pcclock.h"
#include "pictures/dgf_file.h"
#include "pictures/glow.h"
#include "pictures/picture_part.h"
#include "pictures/random.h"

namespace {

// The glow is measured from the state it has after this many frames of the
// show, when the heat has spread as far as it goes.
constexpr int frames_before = 100;

void BM_Memcpy64000(benchmark::State& state) {
  std::vector<uint8_t> from(64000, 1), to(64000);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), 64000);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy64000)->Unit(benchmark::kMicrosecond);

glow_mask mask;

void BM_GlowFrame(benchmark::State& state) {
  std::FILE* f = std::fopen(KELVAR_SOURCE_DIR "/data/1.dgf", "rb");
  if (!f) {
    state.SkipWithError("data/1.dgf not found");
    return;
  }
  std::vector<uint8_t> picture(64000);
  read_dgf_pixels(f, picture.data());
  std::fclose(f);
  find_glow_mask(picture.data(), &mask);

  std::vector<uint8_t> buff(65000), screen(64000);
  seed_random(20);
  for (int i = 0; i < frames_before; ++i) glow_frame(buff.data(), mask);
  // The glow keeps running: every iteration is the next frame of the show.
  for (auto _ : state) {
    glow_frame(buff.data(), mask);
    std::memcpy(screen.data(), buff.data(), bytestocopy);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GlowFrame)->Unit(benchmark::kMicrosecond);

// Collects every repetition's time per iteration, in microseconds.
class SummaryReporter : public benchmark::ConsoleReporter {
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

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto copy = reporter.microseconds.find("BM_Memcpy64000");
  const auto frame = reporter.microseconds.find("BM_GlowFrame");
  if (copy != reporter.microseconds.end() && frame != reporter.microseconds.end()) {
    const spread c = spread_of(copy->second);
    const spread g = spread_of(frame->second);
    // One refresh period is 800 x 449 dots at 25.175 MHz.
    const double period_us = 1e6 * static_cast<double>(pc_dots_per_refresh) / static_cast<double>(pc_dot_clock_hz);
    std::printf("\n64000-byte memcpy: min %.3f / median %.3f / max %.3f us\n", c.min, c.median, c.max);
    std::printf("glow frame: min %.2f / median %.2f / max %.2f us = %.1f x the memcpy (median); "
                "%.3f%% of a 70.086 Hz refresh period (%.1f us), budget 0.5%% = %.1f us\n",
                g.min, g.median, g.max, g.median / c.median, 100.0 * g.median / period_us, period_us,
                period_us / 200.0);
  }
  benchmark::Shutdown();
  return 0;
}
