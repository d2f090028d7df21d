// The Phong fill per pixel, beside the Gouraud fill, and building one torus.
// The torus frame as the show draws it is measured in bench/torus.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine3d/3dobject.h"
#include "engine3d/palette_scale.h"
#include "engine3d/screen.h"
#include "framework/vga.h"
#include "raster/polygon.h"
#include "tests/engine3d/release_torus.h"

namespace {

// A 256 x 160 outline with different normals at its corners, filled with
// the Phong and, for comparison, the Gouraud fill.
size_t load_test_quad() {
  const int16_t xy[4][2] = {{20, 10}, {276, 25}, {260, 170}, {30, 150}};
  const vector_3d n[4] = {{0, 0, 1024}, {1024, 0, 0}, {0, 1024, 0}, {-600, -600, 600}};
  for (int i = 0; i < 4; ++i) {
    polygon.x[i] = xy[i][0];
    polygon.y[i] = xy[i][1];
    polygon.n[i] = n[i];
    polygon.c[i] = static_cast<uint8_t>(10 + 40 * i);
  }
  polygon.vertices = 4;
  polygon.source_color = 64;
  polygon.color = 1;
  std::memset(tempscreen, 0, vga_bytes);
  fill_fpoly();
  size_t pixels = 0;
  for (int i = 0; i < vga_bytes; ++i) pixels += tempscreen[i] != 0;
  return pixels;
}

void fill_benchmark(benchmark::State& state, bool phong) {
  std::vector<uint8_t> buffer(vga_bytes);
  tempscreen = buffer.data();
  palette_scale = 63;
  light_type light = {0, 0, 0, 300, -500, 2000, 0.0f, 1.0f};
  const size_t pixels = load_test_quad();
  for (auto _ : state) {
    if (phong)
      fill_ppoly({&light, 1});
    else
      fill_gpoly();
    benchmark::ClobberMemory();
  }
  tempscreen = nullptr;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pixels));
  state.counters["ns_per_pixel"] =
      benchmark::Counter(static_cast<double>(state.iterations() * pixels) * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["pixels"] = static_cast<double>(pixels);
}

void BM_PhongFillPerPixel(benchmark::State& state) { fill_benchmark(state, true); }
void BM_GouraudFillPerPixel(benchmark::State& state) { fill_benchmark(state, false); }
BENCHMARK(BM_PhongFillPerPixel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GouraudFillPerPixel)->Unit(benchmark::kMicrosecond);

void BM_CreateTorus(benchmark::State& state) {
  for (auto _ : state) {
    object_3d_type torus{};
    create_torus(&torus, 24, 24, 510.0f, 510.0f, 240.0f, 240.0f);
    point_3d* normals = torus.vertices_normal_local;
    benchmark::DoNotOptimize(normals);
    state.PauseTiming();
    release_torus(&torus);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CreateTorus)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
