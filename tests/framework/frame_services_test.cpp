#include <gtest/gtest.h>

#include <cstring>

#include "framework/demo.h"
#include "framework/pcclock.h"
#include "framework/soundkit.h"
#include "framework/vga.h"
#include "tests/framework/machine.h"

namespace {

constexpr uint64_t F = pc_dots_per_refresh;

class FrameServices : public ::testing::Test {
 protected:
  void SetUp() override { start_show_machine(); }
  void TearDown() override { tear_down_show(); }
};

TEST_F(FrameServices, WaitFrameReturnsAtTheFirstTickAfterEntry) {
  // Just after a tick it waits almost a whole period; just before one,
  // almost nothing.
  pc_wait_until(5 * F + 1);
  const uint32_t before = frameCount;
  WaitFrame();
  EXPECT_EQ(pc_now(), 6 * F);
  EXPECT_EQ(frameCount, before + 1);

  pc_wait_until(8 * F - 1);
  WaitFrame();
  EXPECT_EQ(pc_now(), 8 * F);

  WaitFrame();
  EXPECT_EQ(pc_now(), 9 * F);
}

TEST_F(FrameServices, UpdateScreenPresentsTscrRightAfterTheTick) {
  std::memset(tscr, 42, 64000);
  pc_wait_until(3 * F + 100);
  UpdateScreen();
  EXPECT_EQ(pc_now(), 4 * F);
  for (int i = 0; i < 64000; ++i) ASSERT_EQ(VideoMem[i], 42);
}

TEST_F(FrameServices, OutsideThe320x200ModeUpdateScreenReturnsAtOnce) {
  UnSetGRP();
  EXPECT_EQ(VideoMem, nullptr);
  EXPECT_EQ(tscr, nullptr);
  EXPECT_EQ(xRes, 0);
  const uint64_t t = pc_now();
  UpdateScreen();
  EXPECT_EQ(pc_now(), t);
  // A second UnSetGRP does nothing: the mode stays as it is.
  vga_set_mode(vga_mode_320x200);
  UnSetGRP();
  EXPECT_EQ(vga_mode(), vga_mode_320x200);
}

TEST_F(FrameServices, SetGrpGivesAFreshZeroBuffer) {
  EXPECT_EQ(vga_mode(), vga_mode_320x200);
  EXPECT_EQ(VideoMem, vga_memory());
  EXPECT_EQ(xRes, 320);
  EXPECT_EQ(yRes, 200);
  for (int i = 0; i < 64000; ++i) ASSERT_EQ(tscr[i], 0);
}

TEST_F(FrameServices, ModuleWrappersWithNothingLoadedLeaveTheKitAlone) {
  // Were the kit called, these faults would make the calls fail.
  kit_fault_set(kit_fault::stop_module);
  EXPECT_EQ(StopMOD(), 1);
  kit_fault_set(kit_fault::free_module);
  EXPECT_EQ(UnLoadMOD(), 1);
  kit_fault_set(kit_fault::none);
  EXPECT_EQ(PlayMOD(), 0);
  EXPECT_EQ(modPalying, 0);
  EXPECT_EQ(LoadMOD("/nonexistent/SCEESIK.XM"), 0);
  EXPECT_EQ(modLoaded, 0);
  EXPECT_EQ(PlayMOD(), 0);
}

}  // namespace
