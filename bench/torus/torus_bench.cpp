// Torus frames of the show, drawn by the part's own script step and frame
// code (without the wait for the display), beside a 64000-byte memcpy
// measured in the same run: one frame with both tori (the small one flying
// in) and one of the breathing stretch with the big torus alone. The
// summary gives each frame's min/median/max over the repetitions, its ratio
// to the memcpy and its share of a 70.086 Hz refresh period, whose 1% is
// the budget a torus frame aims at.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "framework/demo.h"
#include "framework/pcclock.h"
#include "torus/face_list.h"
#include "torus/orbix.h"

namespace {

// Frames measured: both tori (the small one at z -650, well inside the
// window), and the big torus alone with its ring radius breathing.
constexpr uint32_t both_tori_frame = 620;
constexpr uint32_t big_torus_frame = 150;

void BM_Memcpy64000(benchmark::State& state)
{
    std::vector<uint8_t> from(64000, 1), to(64000);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), 64000);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memcpy64000)->Unit(benchmark::kMicrosecond);

// The objects as set up; the scene is built once, as the show builds it
// once, and every benchmark replays the script from here.
object_3d_type objects_at_start[3];

void set_up_once()
{
    static bool done = false;
    if (done)
        return;
    run_unpaced = true;
    orbix_setup();
    std::copy(object_e3d, object_e3d + 3, objects_at_start);
    done = true;
}

// Frame a of the show, again and again: the objects are put back as they
// stood after frame a - 1 before each script step.
void torus_frame(benchmark::State& state, uint32_t a)
{
    set_up_once();
    std::copy(objects_at_start, objects_at_start + 3, object_e3d);
    for (uint32_t f = 1; f < a; ++f)
        orbix_step(f);
    object_3d_type before[3];
    std::copy(object_e3d, object_e3d + 3, before);

    const long allocations_before = allocation_count();
    for (auto _ : state) {
        std::copy(before, before + 3, object_e3d);
        orbix_step(a);
        orbix_draw();
        orbix_present();
        benchmark::ClobberMemory();
    }
    const long allocations = allocation_count() - allocations_before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["malloc_counted"] = counts_malloc();
    state.counters["faces"] = numpolys;
}

void BM_BothToriFrame(benchmark::State& state) { torus_frame(state, both_tori_frame); }
void BM_BigTorusFrame(benchmark::State& state) { torus_frame(state, big_torus_frame); }
BENCHMARK(BM_BothToriFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BigTorusFrame)->Unit(benchmark::kMicrosecond);

// Collects every repetition's time per iteration, in microseconds.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> microseconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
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

spread spread_of(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {v.front(), median, v.back()};
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto copy = reporter.microseconds.find("BM_Memcpy64000");
    if (copy != reporter.microseconds.end()) {
        const spread c = spread_of(copy->second);
        // One refresh period is 800 x 449 dots at 25.175 MHz.
        const double period_us = 1e6 * static_cast<double>(pc_dots_per_refresh) / static_cast<double>(pc_dot_clock_hz);
        std::printf("\n64000-byte memcpy: min %.3f / median %.3f / max %.3f us\n", c.min, c.median, c.max);
        for (const char* name : {"BM_BothToriFrame", "BM_BigTorusFrame"}) {
            const auto frame = reporter.microseconds.find(name);
            if (frame == reporter.microseconds.end())
                continue;
            const spread f = spread_of(frame->second);
            std::printf("%s: min %.2f / median %.2f / max %.2f us = %.1f x the memcpy (median); "
                        "%.3f%% of a 70.086 Hz refresh period (%.1f us), budget 1%% = %.1f us\n",
                        name, f.min, f.median, f.max, f.median / c.median, 100.0 * f.median / period_us,
                        period_us, period_us / 100.0);
        }
    }
    benchmark::Shutdown();
    return 0;
}
