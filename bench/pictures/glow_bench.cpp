// One glow frame as the picture part makes it (feeding, smoothing, and the
// copy of the shown rows to the screen) on the show's own 1.dgf, beside a
// plain 64000-byte memcpy measured in the same run. The summary gives the
// frame's min/median/max over the repetitions, its ratio to the memcpy and
// its share of a 70.086 Hz refresh period, whose 0.5% is the frame's budget.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/support/against_memcpy.h"
#include "bench/support/memcpy_baseline.h"
#include "framework/vga.h"
#include "pictures/dgf_file.h"
#include "pictures/glow.h"
#include "pictures/picture_part.h"
#include "pictures/random.h"

namespace {

// The glow is measured from the state it has after this many frames of the
// show, when the heat has spread as far as it goes.
constexpr int frames_before = 100;

BENCHMARK(BM_Memcpy64000)->Unit(benchmark::kMicrosecond);

glow_mask mask;

void BM_GlowFrame(benchmark::State& state) {
  std::FILE* f = std::fopen(KELVAR_SOURCE_DIR "/data/1.dgf", "rb");
  if (!f) {
    state.SkipWithError("data/1.dgf not found");
    return;
  }
  std::vector<uint8_t> picture(vga_bytes);
  read_dgf_pixels(f, picture.data());
  std::fclose(f);
  find_glow_mask(picture.data(), &mask);

  std::vector<uint8_t> buff(65000), screen(vga_bytes);
  seed_random(glow_seed);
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

}  // namespace

int main(int argc, char** argv) {
  return run_against_memcpy(argc, argv, {{"BM_GlowFrame", "glow frame", 0.5}});
}
