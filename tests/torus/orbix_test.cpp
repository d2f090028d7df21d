#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/demo.h"
#include "framework/host.h"
#include "framework/keyboard.h"
#include "framework/pcclock.h"
#include "framework/vga.h"
#include "tests/framework/machine.h"
#include "tests/support/scoped_global.h"
#include "tests/torus/ramps.h"
#include "tests/torus/release_scene.h"

namespace {

TEST(TorusScript, BreathingRadii) {
  const struct {
    uint32_t a;
    double r1a, r2a;
  } cases[] = {
      {100, 536.470, 240.0},                           // the first reshaped frame
      {101, 486.602, 240.0},   {299, 630.754, 240.0},  // the ring's last frame
      {300, 587.556, 317.556},                         // the ring holds, the tube starts
      {499, 587.556, 398.355},
  };
  for (const auto& c : cases) {
    const torus_radii r = breathing_radii(c.a);
    EXPECT_NEAR(r.r1a, c.r1a, 0.0005) << c.a;
    EXPECT_NEAR(r.r2a, c.r2a, 0.0005) << c.a;
  }
}

// What the display was given at one refresh of the part.
struct refresh {
  std::string part;
  uint32_t step;
  enum { ramps, white, black, other } colours;
  uint8_t small_active;
  int32_t small_z;
  int16_t big_xang, big_yang;
  // Whether the frame being drawn has a pixel in the small torus's
  // colours (128 and up) and whether the display shows the frame drawn
  // before it.
  bool small_drawn;
  bool shows_previous_frame;
};

std::vector<refresh> refreshes;
std::vector<uint8_t> previous_frame;

bool dac_all(uint8_t value) {
  const vga_rgb* dac = vga_dac();
  for (int k = 0; k < 256; ++k)
    if (dac[k].r != value || dac[k].g != value || dac[k].b != value) return false;
  return true;
}

void note_refresh(uint64_t) {
  refresh r;
  r.part = vga_label_part();
  r.step = vga_label_step();
  r.colours = dac_holds_torus_ramps(vga_dac()) ? refresh::ramps
              : dac_all(63)                    ? refresh::white
              : dac_all(0)                     ? refresh::black
                                               : refresh::other;
  r.small_active = object_e3d[1].active;
  r.small_z = object_e3d[1].z;
  r.big_xang = object_e3d[0].xang;
  r.big_yang = object_e3d[0].yang;
  r.small_drawn = false;
  for (int i = 0; i < 64000; ++i) r.small_drawn = r.small_drawn || tempscreen[i] >= 128;
  r.shows_previous_frame = std::memcmp(vga_memory(), previous_frame.data(), 64000) == 0;
  refreshes.push_back(r);
  previous_frame.assign(tempscreen, tempscreen + 64000);
}

class TorusRun : public ::testing::Test {
 protected:
  void SetUp() override {
    start_show_machine();
    refreshes.clear();
    previous_frame.assign(64000, 0);
    host_plug({.scanout = note_refresh});
  }
  void TearDown() override {
    release_scene();
    tear_down_show();
  }
  // The part as the show runs it; what it leaves on the display and in
  // the colour table.
  struct ending {
    std::vector<uint8_t> screen;
    std::vector<uint8_t> dac;
  };
  ending run_part() {
    orbix_main();
    const auto* dac = reinterpret_cast<const uint8_t*>(vga_dac());
    ending e{{vga_memory(), vga_memory() + 64000}, {dac, dac + 768}};
    EXPECT_EQ(e.screen, std::vector<uint8_t>(tempscreen, tempscreen + 64000))
        << "the last frame is shown";
    return e;
  }
};

TEST_F(TorusRun, SixHundredSeventyFramesOnePerRefreshWhateverKeysArePressed) {
  key_press(' ');
  const uint64_t start = pc_tick_index();
  key_press_at_tick('q', start + 300);
  run_part();
  EXPECT_EQ(pc_tick_index() - start, 670u);
  ASSERT_EQ(refreshes.size(), 670u);

  // As set up: neither torus turned, the small one out of sight at z 400.
  refresh before{};
  before.small_z = 400;
  for (uint32_t a = 1; a <= 670; ++a) {
    const refresh& r = refreshes[a - 1];
    SCOPED_TRACE("frame " + std::to_string(a));
    ASSERT_EQ(r.part, "torus");
    ASSERT_EQ(r.step, a);
    // Frame a is drawn before its refresh and shown from it on.
    if (a > 1) {
      EXPECT_TRUE(r.shows_previous_frame);
    }
    EXPECT_EQ(r.colours, a < 648 ? refresh::ramps : a == 648 ? refresh::white : refresh::black);
    // The big torus turns in every frame up to 539 and in none after;
    // the small torus comes in at frame 600 and flies until frame 647.
    EXPECT_EQ(r.big_xang != before.big_xang || r.big_yang != before.big_yang, a <= 539);
    EXPECT_EQ(r.small_active, a >= 600);
    EXPECT_EQ(r.small_drawn, a >= 600);
    EXPECT_EQ(r.small_z != before.small_z, a >= 600 && a <= 647);
    before = r;
  }
  // Where they are at the turning points of the script: 5 and 3 units a
  // frame for the big torus, 50 nearer a frame for the small one.
  const struct {
    uint32_t a;
    int16_t big_xang, big_yang;
    int32_t small_z;
  } known[] = {
      {1, 5, 3, 400},           {2, 10, 6, 400},          {538, 2690, 1614, 400},
      {539, 2695, 1617, 400},   {540, 2695, 1617, 400},   {599, 2695, 1617, 400},
      {600, 2695, 1617, 350},   {601, 2695, 1617, 300},   {646, 2695, 1617, -1950},
      {647, 2695, 1617, -2000}, {648, 2695, 1617, -2000}, {670, 2695, 1617, -2000},
  };
  for (const auto& k : known) {
    const refresh& r = refreshes[k.a - 1];
    EXPECT_EQ(r.big_xang, k.big_xang) << "frame " << k.a;
    EXPECT_EQ(r.big_yang, k.big_yang) << "frame " << k.a;
    EXPECT_EQ(r.small_z, k.small_z) << "frame " << k.a;
  }

  // Both keys are still waiting for whoever reads next.
  EXPECT_EQ(getch(), ' ');
  EXPECT_EQ(getch(), 'q');
}

TEST_F(TorusRun, UnpacedItTakesNoRefreshAndEndsTheSame) {
  ending unpaced;
  {
    const scoped_global<bool> no_waits{run_unpaced, true};
    const uint64_t start = pc_tick_index();
    unpaced = run_part();
    EXPECT_EQ(pc_tick_index(), start);
    EXPECT_TRUE(refreshes.empty());
    EXPECT_EQ(std::string(vga_label_part()), "torus");
    EXPECT_EQ(vga_label_step(), 670u);
    EXPECT_TRUE(dac_all(0));
  }

  release_scene();
  const ending paced = run_part();
  EXPECT_EQ(paced.screen, unpaced.screen);
  EXPECT_EQ(paced.dac, unpaced.dac);
}

}  // namespace
