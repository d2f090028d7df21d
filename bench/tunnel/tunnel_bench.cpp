// One tunnel frame as the show makes it (draw the shown rows of the window
// beside the panel, present 64000 bytes) against a plain 64000-byte copy
// measured in the same run: the ratio is what counts on a shared, noisy
// machine. Beside it the same frame without the mirrored rows, as drawn for
// tables that are not point-symmetric, the whole window as DrawTunnel
// draws it, and the building of the tables at start-up.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/support/against_memcpy.h"
#include "bench/support/memcpy_baseline.h"
#include "framework/demo.h"
#include "framework/vga.h"
#include "tunnel/cells.h"
#include "tunnel/shown.h"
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
    draw_tunnel_on_screen(-T * 4, T);
    std::memcpy(screen_buffer.data(), tscr, vga_bytes);
    benchmark::DoNotOptimize(screen_buffer.data());
    benchmark::ClobberMemory();
  }
  tscr = nullptr;
}
BENCHMARK(BM_TunnelFrame);

void BM_TunnelFrameUnmirrored(benchmark::State& state) {
  MakeTunnelTables();
  uint8_t T = 0;
  for (auto _ : state) {
    ++T;
    draw_shown_tunnel(tunnel_cells, false, -T * 4, T, frame_buffer.data());
    std::memcpy(screen_buffer.data(), frame_buffer.data(), vga_bytes);
    benchmark::DoNotOptimize(screen_buffer.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TunnelFrameUnmirrored);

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

// The tables, built once at start-up, before the first frame.
void BM_MakeTunnelTables(benchmark::State& state) {
  for (auto _ : state) {
    MakeTunnelTables();
    benchmark::DoNotOptimize(tunnel_cells);
  }
}
BENCHMARK(BM_MakeTunnelTables)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return run_against_memcpy(argc, argv,
                            {{"BM_TunnelFrame", "tunnel frame", 0},
                             {"BM_TunnelFrameUnmirrored", "tunnel frame, unmirrored", 0},
                             {"BM_DrawTunnel", "DrawTunnel", 0},
                             {"BM_MakeTunnelTables", "MakeTunnelTables", 0}});
}
