// Torus frames of the show, drawn by the part's own script step and frame
// code (without the wait for the display), beside a 64000-byte memcpy
// measured in the same run: one frame with both tori (the small one flying
// in) and one of the breathing stretch with the big torus alone. The
// summary gives each frame's min/median/max over the repetitions, its ratio
// to the memcpy and its share of a 70.086 Hz refresh period, whose 1% is
// the budget a torus frame aims at.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/support/against_memcpy.h"
#include "bench/support/memcpy_baseline.h"
#include "framework/demo.h"
#include "tests/support/allocation_counter.h"
#include "torus/depth_sort.h"
#include "torus/face_list.h"
#include "torus/orbix.h"

namespace {

// Frames measured: both tori (the small one at z -650, well inside the
// window), and the big torus alone with its ring radius breathing.
constexpr uint32_t both_tori_frame = 620;
constexpr uint32_t big_torus_frame = 150;

BENCHMARK(BM_Memcpy64000)->Unit(benchmark::kMicrosecond);

// The objects as set up; the scene is built once, as the show builds it
// once, and every benchmark replays the script from here.
object_3d_type objects_at_start[3];

void set_up_once() {
  static bool done = false;
  if (done) return;
  run_unpaced = true;
  orbix_setup();
  std::copy(object_e3d, object_e3d + 3, objects_at_start);
  done = true;
}

// Frame a of the show, again and again: the objects are put back as they
// stood after frame a - 1 before each script step.
void torus_frame(benchmark::State& state, uint32_t a) {
  set_up_once();
  std::copy(objects_at_start, objects_at_start + 3, object_e3d);
  for (uint32_t f = 1; f < a; ++f) orbix_step(f);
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
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["malloc_counted"] = counts_malloc();
  state.counters["faces"] = numpolys;
}

// The depth sort alone, on the face list of the both-tori frame as it
// stands before sorting.
void BM_DepthSortBothTori(benchmark::State& state) {
  set_up_once();
  std::copy(objects_at_start, objects_at_start + 3, object_e3d);
  for (uint32_t f = 1; f <= both_tori_frame; ++f) orbix_step(f);
  for (int k = 0; k < numobj; ++k) rotate_and_setup_polygons(&object_e3d[k], camera, lights, 2);
  const uint32_t count = setup_face_list(faces, static_cast<uint32_t>(numobj));
  const std::vector<face_3d*> unsorted(faces, faces + count);
  for (auto _ : state) {
    std::copy(unsorted.begin(), unsorted.end(), faces);
    depth_sort(faces, count, faces_scratch);
    benchmark::ClobberMemory();
  }
  state.counters["faces"] = count;
}
BENCHMARK(BM_DepthSortBothTori)->Unit(benchmark::kMicrosecond);

void BM_BothToriFrame(benchmark::State& state) { torus_frame(state, both_tori_frame); }
void BM_BigTorusFrame(benchmark::State& state) { torus_frame(state, big_torus_frame); }
BENCHMARK(BM_BothToriFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BigTorusFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return run_against_memcpy(argc, argv,
                            {{"BM_BothToriFrame", "BM_BothToriFrame", 1.0},
                             {"BM_BigTorusFrame", "BM_BigTorusFrame", 1.0}});
}
