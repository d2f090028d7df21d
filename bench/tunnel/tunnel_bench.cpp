// One tunnel frame as the show makes it (draw the window, copy it beside the
// panel, present 64000 bytes) against a plain 64000-byte copy measured in
// the same run: the ratio is what counts on a shared, noisy machine.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/support/against_memcpy.h"
#include "bench/support/memcpy_baseline.h"
#include "framework/demo.h"
#include "framework/vga.h"
#include "tunnel/tunnel.h"

namespace {

std::vector<uint8_t> screen_buffer(vga_bytes), frame_buffer(vga_bytes);

BENCHMARK(BM_Memcpy64000);

void BM_TunnelFrame(benchmark::State& state) {
  MakeTunnelTables();
  tscr = frame_buffer.data();
  uint8_t T = 0;
  for (auto _ : state) {
    ++T;
    DrawTunnel(-T * 4, T);
    ts2tscr(0, -25);
    std::memcpy(screen_buffer.data(), tscr, vga_bytes);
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

int main(int argc, char** argv) {
  return run_against_memcpy(
      argc, argv, {{"BM_TunnelFrame", "tunnel frame", 0}, {"BM_DrawTunnel", "DrawTunnel", 0}});
}
