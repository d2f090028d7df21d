#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/demo.h"
#include "framework/keyboard.h"
#include "framework/pcclock.h"
#include "framework/vga.h"
#include "tests/framework/machine.h"
#include "tunnel/colours.h"
#include "tunnel/tunnel.h"

namespace {

uint8_t phase_at(int fc) {
  float Ft = 0.0f;
  for (int i = 0; i <= fc; ++i) Ft = TunnelStep(Ft);
  return static_cast<uint8_t>(static_cast<int>(Ft));
}

TEST(TunnelPhase, TPerFrameFollowsTheSinglePrecisionSum) {
  struct {
    int fc, T;
  } cases[] = {{0, 1},   {1, 3},    {2, 5},    {9, 18},   {99, 189},
               {134, 0}, {299, 57}, {300, 59}, {599, 116}};
  for (const auto& c : cases) EXPECT_EQ(phase_at(c.fc), c.T) << "frame " << c.fc;

  float Ft = 0.0f;
  for (int i = 0; i < 10; ++i) Ft = TunnelStep(Ft);
  EXPECT_EQ(Ft, 18.999998f);

  // Accumulating in double instead would change 39 of the 600 frames.
  float f = 0.0f;
  double d = 0.0;
  int differ = 0;
  for (int fc = 0; fc < 600; ++fc) {
    f = TunnelStep(f);
    d += 1.9;
    differ +=
        static_cast<uint8_t>(static_cast<int>(f)) != static_cast<uint8_t>(static_cast<int>(d));
  }
  EXPECT_EQ(differ, 39);
}

TEST(TunnelPhase, CreditWindows) {
  const struct {
    int fc, credit;
  } cases[] = {{0, 0},    {1, 0},   {49, 0},  {50, 0},  {51, 1},  {54, 1},  {55, 0},
               {100, 0},  {101, 2}, {104, 2}, {105, 0}, {451, 9}, {500, 0}, {501, 10},
               {504, 10}, {505, 0}, {550, 0}, {551, 0}, {554, 0}, {599, 0}};
  for (const auto& c : cases) EXPECT_EQ(TunnelCredit(c.fc), c.credit) << c.fc;
}

TEST(TunnelPhase, EachCreditShowsInFourFramesInARowAndNoneTwice) {
  int shown[11] = {};
  int frames_with_a_credit = 0, previous = 0;
  for (int fc = 0; fc < 600; ++fc) {
    const int credit = TunnelCredit(fc);
    ASSERT_GE(credit, 0);
    ASSERT_LE(credit, 10);
    if (credit == 0) {
      previous = 0;
      continue;
    }
    // A credit's frames follow each other: no other credit or gap between.
    if (shown[credit] > 0) {
      EXPECT_EQ(previous, credit) << fc;
    }
    ++shown[credit];
    ++frames_with_a_credit;
    previous = credit;
  }
  EXPECT_EQ(frames_with_a_credit, 40);
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(shown[n], 4) << n;
}

class TunnelRun : public ::testing::Test {
 protected:
  void SetUp() override {
    start_show_machine();
    MakeTunnelTables();
    // Entries the run leaves alone keep what was there before.
    for (int c : {107, 127, 255}) {
      outp(vga_port_dac_write_index, static_cast<uint8_t>(c));
      for (int i = 0; i < 3; ++i) outp(vga_port_dac_data, 33);
    }
  }
  void TearDown() override { tear_down_show(); }

  // The screen of tunnel frame fc drawn on its own: the panel beside the
  // tunnel with its offsets, and the frame's credit.
  static std::vector<uint8_t> frame(int fc) {
    const uint8_t T = phase_at(fc);
    const int add = fc < 300 ? -1 : 1;
    std::vector<uint8_t> screen(vga_bytes);
    static uint8_t window[65536];
    DrawTunnel(add * T * 4, T);
    std::memcpy(window, ts, sizeof window);
    const SCI& side = SIDE();
    for (int row = 0; row < 200; ++row) {
      std::memcpy(&screen[row * 320], window + (row + 25) * 256, 256);
      for (int col = 0; col < 64; ++col)
        screen[row * 320 + 256 + col] =
            static_cast<uint8_t>(side.data[row * 64 + col] + panel_first);
    }
    if (const int n = TunnelCredit(fc)) {
      const SCI& pic = CREDIT(n);
      for (int i = 0; i < pic.y - 1; ++i)
        for (int j = 0; j < pic.x - 1; ++j)
          if (pic.data[i * pic.x + j]) screen[(credit_y + i) * 320 + credit_x + j] += credit_offset;
    }
    return screen;
  }

  static std::vector<uint8_t> on_screen() { return {VideoMem, VideoMem + vga_bytes}; }
};

TEST_F(TunnelRun, WithoutAKeyItPresents600FramesOnePerRefresh) {
  const uint64_t start = pc_tick_index();
  float Ft = 0.0f;
  RunTunnel(Ft);
  EXPECT_EQ(pc_tick_index() - start, 600u);
  EXPECT_EQ(on_screen(), frame(599));

  const vga_rgb* dac = vga_dac();
  for (int c = 0; c <= texture_last; ++c) {
    const color want = dimmed(PALETTE[c]);
    ASSERT_EQ(dac[c].r, want.r) << c;
    ASSERT_EQ(dac[c].g, want.g) << c;
    ASSERT_EQ(dac[c].b, want.b) << c;
  }
  for (int c = panel_first; c <= panel_last; ++c) ASSERT_EQ(dac[c].g, PALETTE[c].g) << c;
  for (int c = credit_offset; c <= credit_last; ++c) {
    const color want = credit_dimmed(PALETTE[c]);
    ASSERT_EQ(dac[c].r, want.r) << c;
    ASSERT_EQ(dac[c].b, want.b) << c;
  }
  for (int c : {235, 254}) EXPECT_EQ(dac[c].r + dac[c].g + dac[c].b, 0);
  for (int c : {107, 127, 255}) EXPECT_EQ(dac[c].g, 33) << c;
}

TEST_F(TunnelRun, AKeyWaitingAtTheStartEndsTheRunBeforeItsFirstFrame) {
  key_press(' ');
  const uint64_t start = pc_tick_index();
  float Ft = 0.0f;
  RunTunnel(Ft);
  EXPECT_EQ(pc_tick_index(), start);
  EXPECT_EQ(on_screen(), std::vector<uint8_t>(vga_bytes, 0));
  EXPECT_NE(kbhit(), 0);  // still there for whoever reads next
}

TEST_F(TunnelRun, AKeyArrivingInAFrameLeavesTheFrameBeforeItTheLastPresented) {
  // Frame fc waits for refresh fc + 1, so a key arriving at refresh n is
  // seen by frame n, and frame n - 1 is the last one presented. The cases
  // cover the reversal at frame 300 and the edges of a credit window.
  for (int key_frame : {10, 300, 301, 51, 52, 55, 56}) {
    tear_down_show();
    start_show_machine();
    key_press_at_tick(' ', static_cast<uint64_t>(key_frame));
    float Ft = 0.0f;
    RunTunnel(Ft);
    EXPECT_EQ(pc_tick_index(), static_cast<uint64_t>(key_frame)) << key_frame;
    EXPECT_EQ(on_screen(), frame(key_frame - 1)) << "last frame " << key_frame - 1;
  }
}

}  // namespace
