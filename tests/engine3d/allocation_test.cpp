// Counts the engine's allocations and makes them fail on demand, through
// the replaced operator new the counter brings.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine3d/3dobject.h"
#include "engine3d/engine3d.h"
#include "engine3d/lighting.h"
#include "engine3d/palette_scale.h"
#include "engine3d/screen.h"
#include "raster/clip.h"
#include "raster/polygon.h"
#include "tests/engine3d/release_torus.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/child_process.h"
#include "tests/support/scoped_global.h"

namespace {

void create_show_torus(object_3d_type* torus) {
  create_torus(torus, 24, 24, 510.0f, 510.0f, 240.0f, 240.0f);
}

// Every block create_torus takes it keeps, so the blocks a torus holds are
// the allocations that make it.
long blocks_of_a_torus() {
  const long before = blocks_held();
  object_3d_type torus{};
  create_show_torus(&torus);
  const long blocks = blocks_held() - before;
  release_torus(&torus);
  return blocks;
}

TEST(TorusAllocation, EveryBlockATorusTakesIsGivenBackOnRelease) {
  const long before = blocks_held();
  object_3d_type torus{};
  create_show_torus(&torus);
  EXPECT_GT(blocks_held(), before);
  release_torus(&torus);
  EXPECT_EQ(blocks_held(), before);
}

TEST(TorusAllocation, RunningOutOfMemoryEndsTheProgramWithItsMessage) {
  const long blocks = blocks_of_a_torus();
  // The first block, one in the middle, and the last.
  for (long fail_at : {0L, blocks / 2, blocks - 1}) {
    const program_run r = run_child(".", [fail_at] {
      object_3d_type torus{};
      fail_allocations_from(fail_at);
      create_show_torus(&torus);
      return 2;
    });
    EXPECT_EQ(r.status, 0) << "failing allocation " << fail_at << " of " << blocks;
    EXPECT_EQ(r.out, "Not enough memory for the 3D objects.\r\n")
        << "failing allocation " << fail_at;
  }
}

// The engine and rasteriser side of one torus frame: transforms, lighting,
// clipping and filling every visible face.
TEST(FrameAllocation, NoAllocationInsideAFrame) {
  object_3d_type torus{};
  create_show_torus(&torus);
  torus.z = -400;
  torus.active = 1;
  for (uint32_t i = 0; i < torus.num_polygons; ++i) torus.face[i]->source_color = i % 2 ? 0 : 64;
  std::vector<uint8_t> buffer(64000);
  const scoped_global<uint8_t*> drawing_into{tempscreen, buffer.data()};
  const scoped_global<int> band_width{palette_scale, 63};
  camera_type camera{};
  camera.z = -2500;
  light_type light = {0, 0, -2000, 0, 0, -2000, 0.0f, 1.0f};
  const lights_type lights = {&light, 1};

  const long allocations_before = allocation_count();
  long drawn = 0;
  for (int frame = 0; frame < 20; ++frame) {
    torus.xang = static_cast<int16_t>(torus.xang + 5);
    torus.yang = static_cast<int16_t>(torus.yang + 3);
    modify_torus(&torus, 24, 24, 510.0f - frame * 10.0f, 510.0f, 240.0f, 240.0f);
    object_local_to_world(&torus);
    object_normal_to_world(&torus);
    object_world_to_camera(&torus, camera);
    object_draw_poly_light2(&torus, camera, lights);
    for (uint32_t i = 0; i < torus.num_polygons; ++i) {
      const face_3d& f = *torus.face[i];
      if (!f.visible) continue;
      for (int k = 0; k < 3; ++k) {
        polygon.x[k] = static_cast<int16_t>(f.vertices_project[k]->x);
        polygon.y[k] = static_cast<int16_t>(f.vertices_project[k]->y);
        polygon.c[k] = f.vertex_color[k];
      }
      polygon.vertices = 3;
      clip_gpoly();
      if (polygon.vertices) {
        fill_gpoly();
        ++drawn;
      }
    }
  }
  EXPECT_EQ(allocation_count(), allocations_before);
  EXPECT_GT(drawn, 20 * 400);
  release_torus(&torus);
}

}  // namespace
