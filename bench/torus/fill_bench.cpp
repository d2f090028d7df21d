// The Gouraud fill alone, over the faces of two torus frames as the part
// hands them to it: clipped, in the sorted order, into a 64000-byte buffer.
// The frames are those of torus_bench (both tori; the big torus alone),
// whose whole-frame figures include this fill.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine3d/screen.h"
#include "framework/demo.h"
#include "raster/clip.h"
#include "raster/polygon.h"
#include "torus/depth_sort.h"
#include "torus/face_list.h"
#include "torus/orbix.h"

namespace {

struct outline {
  int16_t x[8], y[8];
  uint8_t c[8];
  uint8_t vertices;
};

// The clipped outlines that frame a of the show fills, in drawing order.
std::vector<outline> outlines_of_frame(uint32_t a) {
  static object_3d_type at_start[3];
  static bool set_up = false;
  if (!set_up) {
    run_unpaced = true;
    orbix_setup();
    std::copy(object_e3d, object_e3d + 3, at_start);
    set_up = true;
  }
  std::copy(at_start, at_start + 3, object_e3d);
  for (uint32_t f = 1; f <= a; ++f) orbix_step(f);
  for (int k = 0; k < numobj; ++k) rotate_and_setup_polygons(&object_e3d[k], camera, lights, 2);
  const uint32_t count = setup_face_list(faces, static_cast<uint32_t>(numobj));
  depth_sort(faces, count, faces_scratch);
  std::vector<outline> outlines;
  for (uint32_t i = 0; i < count; ++i) {
    const face_3d& f = *faces[i];
    if (!f.visible || f.shade != 2) continue;
    for (int k = 0; k < 3; ++k) {
      polygon.x[k] = static_cast<int16_t>(f.vertices_project[k]->x);
      polygon.y[k] = static_cast<int16_t>(f.vertices_project[k]->y);
      polygon.c[k] = f.vertex_color[k];
    }
    polygon.vertices = 3;
    clip_gpoly();
    // A triangle clipped by the four sides has at most 7 vertices.
    outline o{};
    o.vertices = polygon.vertices;
    std::copy(polygon.x, polygon.x + o.vertices, o.x);
    std::copy(polygon.y, polygon.y + o.vertices, o.y);
    std::copy(polygon.c, polygon.c + o.vertices, o.c);
    if (o.vertices) outlines.push_back(o);
  }
  return outlines;
}

void fill_frame(benchmark::State& state, uint32_t a) {
  const std::vector<outline> outlines = outlines_of_frame(a);
  std::vector<uint8_t> buffer(64000);
  uint8_t* const kept = tempscreen;
  tempscreen = buffer.data();
  for (auto _ : state) {
    for (const outline& o : outlines) {
      std::copy(o.x, o.x + o.vertices, polygon.x);
      std::copy(o.y, o.y + o.vertices, polygon.y);
      std::copy(o.c, o.c + o.vertices, polygon.c);
      polygon.vertices = o.vertices;
      fill_gpoly();
    }
    benchmark::ClobberMemory();
  }
  tempscreen = kept;
  state.counters["outlines"] = static_cast<double>(outlines.size());
  state.counters["triangles"] = static_cast<double>(std::count_if(
      outlines.begin(), outlines.end(), [](const outline& o) { return o.vertices == 3; }));
}

void BM_BothToriFill(benchmark::State& state) { fill_frame(state, 620); }
void BM_BigTorusFill(benchmark::State& state) { fill_frame(state, 150); }
BENCHMARK(BM_BothToriFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BigTorusFill)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
