// One tunnel frame as the show makes it (draw the window, copy it beside the
// panel, present 64000 bytes) against a plain 64000-byte copy measured in
// the same run: the ratio is what counts on a shared, noisy machine.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "framework/demo.h"
#include "tunnel/tunnel.h"

namespace {

std::vector<uint8_t> screen_buffer(64000), frame_buffer(64000);

void BM_Memcpy64000(benchmark::State& state) {
  std::vector<uint8_t> from(64000, 1), to(64000);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), 64000);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy64000);

void BM_TunnelFrame(benchmark::State& state) {
  MakeTunnelTables();
  tscr = frame_buffer.data();
  uint8_t T = 0;
  for (auto _ : state) {
    ++T;
    DrawTunnel(-T * 4, T);
    ts2tscr(0, -25);
    std::memcpy(screen_buffer.data(), tscr, 64000);
    benchmark::DoNotOptimize(screen_buffer.data());
    benchmark::ClobberMemory();
  }
  tscr = nullptr;
}
BENCHMARK(BM_TunnelFrame);

void BM_DrawTunnel(benchmark::State& state) {
  MakeTunnelTables();
  uint8_t T = 0;
  for (auto _ : state) {
    ++T;
    DrawTunnel(T * 4, T);
    benchmark::DoNotOptimize(ts);
  }
}
BENCHMARK(BM_DrawTunnel);

}  // namespace

BENCHMARK_MAIN();
