#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/demo.h"
#include "tests/framework/machine.h"
#include "tunnel/tunnel.h"

namespace {

uint8_t texel(int row, int column) { return TUNNLE[tunnle_texels + (row & 255) * 256 + (column & 255)]; }

class Renderer : public ::testing::Test {
 protected:
  void SetUp() override {
    start_show_machine();
    MakeTunnelTables();
  }
  void TearDown() override {
    MakeTunnelTables();
    tear_down_show();
  }
};

TEST_F(Renderer, TheTextureIsLinkedInWhole) {
  ASSERT_GE(TUNNLE_size, tunnle_texels + 65536);
}

TEST_F(Renderer, WithoutOffsetsEachCellShowsItsDepthRowAndDoubledAngleColumn) {
  DrawTunnel(0, 0);
  for (int p = 256; p < 256 + 65023; ++p) {
    const int k = (RADTAB[p] * 256 + 2 * ANGTAB[p]) & 0xFFFF;  // carries into the row
    ASSERT_EQ(ts[p], TUNNLE[tunnle_texels + k]) << p;
  }
}

TEST_F(Renderer, OffsetsWrapThroughTheTexture) {
  const int p = 300 * 1 + 256 * 40;
  struct {
    uint8_t depth, angle;
    int rad_off, ang_off;
    int row, column;
  } cases[] = {
      {5, 0, -1, 0, 4, 0},          // -1 + 5
      {10, 0, -1020, 0, 14, 0},     // -1010 modulo 256
      {0, 193, 0, 255, 2, 129},     // 641: two rows on, column 129
      {255, 200, 1, 0, 1, 144},     // 400: the carry wraps past the last row
      {7, 0, -228, 57, 35, 57},
  };
  for (const auto& c : cases) {
    RADTAB[p] = c.depth;
    ANGTAB[p] = c.angle;
    DrawTunnel(c.rad_off, c.ang_off);
    EXPECT_EQ(ts[p], texel(c.row, c.column)) << c.rad_off << " " << c.ang_off;
  }
}

TEST_F(Renderer, TheWindowsFirstRowAndLast257BytesAreNeverWritten) {
  for (int frame = 0; frame < 20; ++frame) DrawTunnel(-4 * frame * 7, frame * 13);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(ts[i], 0) << i;
  for (int i = 65536 - 257; i < 65536; ++i) ASSERT_EQ(ts[i], 0) << i;
}

// Fills the window with a pattern that tells every cell apart.
void pattern_window() {
  for (int i = 0; i < 65536; ++i) ts[i] = static_cast<uint8_t>(i * 7 + i / 256);
}

TEST_F(Renderer, CopyToTheScreenAtAnyPosition) {
  pattern_window();
  struct {
    int x, y;
    int len, from_column;
  } cases[] = {
      {0, -25, 256, 0},
      {100, 0, 220, 0},   // 320 - 100 bytes a row
      {-56, 0, 200, 56},  // the left part falls off
      {64, 10, 256, 0},
  };
  for (const auto& c : cases) {
    std::memset(tscr, 0xEE, 64000);
    ts2tscr(c.x, c.y);
    for (int row = 0; row < 200; ++row) {
      const int window_row = row - c.y;
      for (int col = 0; col < 320; ++col) {
        const int wc = col - c.x;
        const bool copied = window_row >= 0 && window_row <= 254 && wc >= c.from_column &&
                            wc < c.from_column + c.len && col >= 0 && col < 320;
        const uint8_t want = copied ? ts[window_row * 256 + wc] : 0xEE;
        ASSERT_EQ(tscr[row * 320 + col], want) << c.x << "," << c.y << " at " << col << "," << row;
      }
    }
  }
}

}  // namespace
