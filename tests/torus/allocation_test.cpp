// Counts the torus part's allocations and makes them fail on demand,
// through the replaced operator new the counter brings.
#include <gtest/gtest.h>

#include <cstdint>

#include "framework/demo.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/child_process.h"
#include "tests/support/scoped_global.h"
#include "tests/torus/release_scene.h"

namespace {

// The scene is built once and kept, every block of it, so the blocks the
// set-up holds are the allocations it makes.
long blocks_of_the_scene() {
  const long before = blocks_held();
  orbix_setup();
  const long blocks = blocks_held() - before;
  release_scene();
  return blocks;
}

TEST(TorusSetUpAllocation, EveryBlockTheSceneTakesIsGivenBackOnRelease) {
  const long before = blocks_held();
  orbix_setup();
  EXPECT_GT(blocks_held(), before);
  release_scene();
  EXPECT_EQ(blocks_held(), before);
}

TEST(TorusSetUpAllocation, RunningOutOfMemoryEndsTheProgramWithTheEnginesLine) {
  const long blocks = blocks_of_the_scene();
  // The part's two buffers, the first block of the first torus, one in
  // the middle torus, and the face list and its scratch, the last two.
  for (long fail_at : {0L, 1L, 2L, blocks / 2, blocks - 2, blocks - 1}) {
    const program_run r = run_child(".", [fail_at] {
      fail_allocations_from(fail_at);
      orbix_setup();
      return 2;
    });
    EXPECT_EQ(r.status, 0) << "failing allocation " << fail_at << " of " << blocks;
    EXPECT_EQ(r.out, "Not enough memory for the 3D objects.\r\n")
        << "failing allocation " << fail_at;
  }
}

TEST(TorusFrameAllocation, NoFrameOfThePartAllocates) {
  const scoped_global<bool> unpaced{run_unpaced, true};
  orbix_setup();
  const long allocations_before = allocation_count();
  for (uint32_t a = 1; a <= orbix_frames; ++a) {
    orbix_step(a);
    orbix_draw();
    orbix_present();
  }
  EXPECT_EQ(allocation_count(), allocations_before);
  EXPECT_EQ(object_e3d[1].active, 1) << "both tori were drawn";
  release_scene();
}

}  // namespace
