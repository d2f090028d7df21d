#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/demo.h"
#include "framework/vga.h"
#include "tests/framework/machine.h"
#include "tunnel/tunnel.h"

namespace {

uint8_t texel(int row, int column) {
  return TUNNLE[texture_texels_at + (row & 255) * 256 + (column & 255)];
}

class Renderer : public ::testing::Test {
 protected:
  void SetUp() override {
    start_show_machine();
    MakeTunnelTables();
  }
  void TearDown() override { tear_down_show(); }
};

TEST_F(Renderer, TheTextureIsLinkedInWhole) { ASSERT_GE(TUNNLE_size, texture_texels_at + 65536); }

TEST_F(Renderer, EachCellShowsItsDepthRowAndDoubledAngleColumnMovedByTheOffsets) {
  // The column sum carries into the row and the row wraps through the
  // texture: -1 + 5 is row 4, -1020 + 10 row 14, 255 + 2 * 193 two rows on
  // at column 129.
  const int offsets[][2] = {{0, 0}, {-1, 0}, {-1020, 0}, {0, 255}, {-228, 57}, {236, 59}, {1, 1}};
  for (const auto& o : offsets) {
    DrawTunnel(o[0], o[1]);
    for (int p = 256; p < 256 + 65023; ++p) {
      const int column_sum = o[1] + 2 * ANGTAB[p];
      const int row = o[0] + RADTAB[p] + column_sum / 256;
      ASSERT_EQ(ts[p], texel(row, column_sum)) << o[0] << "," << o[1] << " at " << p;
    }
  }
  const int above_centre = 100 * 256 + 128;
  ASSERT_EQ(ANGTAB[above_centre], 193);
  DrawTunnel(0, 255);
  EXPECT_EQ(ts[above_centre], texel(RADTAB[above_centre] + 2, 129));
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
    std::memset(tscr, 0xEE, vga_bytes);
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
