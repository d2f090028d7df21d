// The window's scaler on one present of a 960x720 window, against a plain
// 64000-byte copy measured in the same run: the whole picture redrawn (a
// change of colours), and a shape moving over a still background (as the
// torus turns) redrawn as the rectangle around the change and as the
// groups of pixels that changed. The destination is larger than the
// caches, as a window's surface is.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/support/against_memcpy.h"
#include "bench/support/memcpy_baseline.h"
#include "framework/vga.h"
#include "host/window/change_map.h"
#include "host/window/changed_area.h"
#include "host/window/sharp_scale.h"

namespace {

constexpr int width = 960, height = 720;

BENCHMARK(BM_Memcpy64000);

// A ring of colour indices, whose colours turn with phase, on a still
// black background.
std::vector<uint8_t> ring(int phase) {
  std::vector<uint8_t> p(vga_bytes, 0);
  for (int y = 0; y < vga_height; ++y)
    for (int x = 0; x < vga_width; ++x) {
      const int dx = x - 160, dy = (y - 100) * 8 / 5, d = dx * dx + dy * dy;
      if (d > 30 * 30 && d < 95 * 95) p[y * vga_width + x] = static_cast<uint8_t>(1 + (x + y + phase) / 6 % 200);
    }
  return p;
}

struct scene {
  std::vector<uint8_t> a = ring(0), b = ring(3);
  change_map groups;
  pixel_rect rect;
  std::vector<uint32_t> src = std::vector<uint32_t>(vga_bytes);
  std::vector<uint32_t> dst = std::vector<uint32_t>(static_cast<size_t>(width) * height);
  sharp_scaler scaler;
  scene() {
    rect = changed_pixels(a.data(), b.data(), &groups);
    for (int i = 0; i < vga_bytes; ++i) src[i] = 0x010203u * b[i];
    scaler.resize(width, height);
  }
};

void BM_PresentWhole(benchmark::State& state) {
  scene s;
  for (auto _ : state) {
    s.scaler.draw(s.src.data(), s.dst.data(), width, {0, 0, vga_width, vga_height});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PresentWhole);

void BM_PresentRectangle(benchmark::State& state) {
  scene s;
  for (auto _ : state) {
    s.scaler.draw(s.src.data(), s.dst.data(), width, s.rect);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PresentRectangle);

void BM_PresentGroups(benchmark::State& state) {
  scene s;
  for (auto _ : state) {
    s.scaler.draw_groups(s.src.data(), s.dst.data(), width, s.groups);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PresentGroups);

}  // namespace

int main(int argc, char** argv) {
  return run_against_memcpy(argc, argv,
                            {{"BM_PresentWhole", "960x720, whole picture", 0},
                             {"BM_PresentRectangle", "960x720, a turning ring's rectangle", 0},
                             {"BM_PresentGroups", "960x720, a turning ring's changed groups", 0}});
}
