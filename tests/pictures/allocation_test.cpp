// The glow's work buffer: given back after the glow, nothing else taken
// while it runs, and a message when there is no room for it. The counter's
// replaced operator new counts and fails the allocations.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "framework/host.h"
#include "framework/pcclock.h"
#include "pictures/picture_part.h"
#include "tests/framework/machine.h"
#include "tests/pictures/picture_files.h"
#include "tests/support/allocation_counter.h"

namespace {

// Allocations made by each scan-out of a glow, kept without allocating.
std::array<long, 201> allocations_at;
size_t scanouts_seen = 0;

void note_allocations(uint64_t) {
  if (scanouts_seen < allocations_at.size()) allocations_at[scanouts_seen] = allocation_count();
  ++scanouts_seen;
}

TEST(GlowAllocation, TheGlowGivesItsBufferBackAndAllocatesNothingFrameByFrame) {
  start_show_machine();
  scratch_dir dir;
  scanouts_seen = 0;
  host_plug({.scanout = note_allocations});
  const long held_before = blocks_held();
  // No 1.dgf: the glow runs over an all-dark picture all the same.
  demo1("1.dgf", 200);
  EXPECT_EQ(blocks_held(), held_before);
  tear_down_show();
  // One scan-out before the first frame, then one after each frame.
  ASSERT_EQ(scanouts_seen, 201u);
  for (size_t i = 1; i < allocations_at.size(); ++i)
    ASSERT_EQ(allocations_at[i], allocations_at[1]) << "frame " << i;
}

TEST(GlowAllocation, NoRoomForTheWorkBufferEndsTheProgramWithItsMessage) {
  const program_run r = run_child(temp_dir(), [] {
    start_show_machine();
    fail_allocations_from(0);
    demo1("1.dgf", 200);
    return 2;
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Not enough memory for the glow...\r\n");
}

}  // namespace
