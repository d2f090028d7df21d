#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/demo.h"
#include "framework/vga.h"
#include "tunnel/cells.h"
#include "tunnel/shown.h"
#include "tunnel/tunnel.h"

namespace {

constexpr uint8_t untouched = 0xEE;

// Each cell's index from the tables as the rule states it: depth row and
// doubled angle column.
void rule_cells(uint16_t (&cells)[65536]) {
  for (int p = 0; p < 65536; ++p) cells[p] = static_cast<uint16_t>(RADTAB[p] * 256 + 2 * ANGTAB[p]);
}

// The screen as the rule draws it: window row r at screen row r - 25, each
// cell the texel at its index plus RadOff rows and AngOff columns, kept to
// 16 bits; the panel's columns left alone.
std::vector<uint8_t> rule_screen(const uint16_t (&cells)[65536], int RadOff, int AngOff) {
  std::vector<uint8_t> screen(vga_bytes, untouched);
  for (int r = 25; r <= 224; ++r)
    for (int x = 0; x < 256; ++x) {
      const int at = (RadOff * 256 + AngOff + cells[r * 256 + x]) & 0xFFFF;
      screen[(r - 25) * 320 + x] = TUNNLE[texture_texels_at + at];
    }
  return screen;
}

std::vector<uint8_t> shown(const uint16_t (&cells)[65536], bool mirrored, int RadOff, int AngOff) {
  std::vector<uint8_t> screen(vga_bytes, untouched);
  draw_shown_tunnel(cells, mirrored, RadOff, AngOff, screen.data());
  return screen;
}

// Where two screens first differ, as "x,y", or "" when they are equal.
std::string first_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return std::to_string(i % 320) + "," + std::to_string(i / 320);
  return "";
}

class ShownTunnel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    MakeTunnelTables();
    rule_cells(cells);
  }
  static inline uint16_t cells[65536];
};

// Texture offsets beyond the run's own, to reach odd columns and rows.
constexpr int extra_offsets[][2] = {{0, 0}, {1, 0}, {0, 1}, {-129, 77}, {300, 255}, {-7, -3}};

TEST_F(ShownTunnel, EveryFrameTheRunCanDrawMatchesTheRuleMirroredOrNot) {
  ASSERT_TRUE(tunnel_cells_mirrored);
  ASSERT_TRUE(shown_rows_mirror(cells));
  std::vector<uint8_t> screen(vga_bytes);
  tscr = screen.data();
  // The run draws RadOff -4T or 4T, AngOff T, for T of 0 to 255.
  for (const auto& o : extra_offsets)
    for (int add : {-1, 1})
      for (int T = 0; T < 256; ++T) {
        const int rad = add * T * 4 + o[0], ang = T + o[1];
        const std::vector<uint8_t> want = rule_screen(cells, rad, ang);
        std::fill(screen.begin(), screen.end(), untouched);
        draw_tunnel_on_screen(rad, ang);
        ASSERT_EQ(first_difference(screen, want), "") << rad << "," << ang;
        ASSERT_EQ(first_difference(shown(cells, false, rad, ang), want), "") << rad << "," << ang;
      }
  tscr = nullptr;
}

TEST_F(ShownTunnel, OneChangedCellTurnsTheMirrorOffWhereItBreaksTheSymmetry) {
  struct {
    int x, r;
    bool mirrors;
  } cases[] = {
      {1, 129, false},   {255, 224, false}, {127, 150, false},
      {129, 150, false}, {200, 32, false},  // a row the lower half copies
      {0, 200, true},    {128, 200, true},  // columns fetched in any case
      {50, 24, true},    {50, 225, true},   // rows the screen does not show
      {50, 128, true},   {50, 31, true},    // rows that copy nothing and are not copied
  };
  static uint16_t changed[65536];
  for (const auto& c : cases) {
    std::memcpy(changed, cells, sizeof changed);
    changed[c.r * 256 + c.x] ^= 0x0101;
    const bool mirrors = shown_rows_mirror(changed);
    ASSERT_EQ(mirrors, c.mirrors) << c.x << "," << c.r;
    bool forced_mirror_differs = false;
    for (const auto& o : extra_offsets) {
      const std::vector<uint8_t> want = rule_screen(changed, o[0], o[1]);
      ASSERT_EQ(first_difference(shown(changed, mirrors, o[0], o[1]), want), "")
          << c.x << "," << c.r << " offsets " << o[0] << "," << o[1];
      ASSERT_EQ(first_difference(shown(changed, false, o[0], o[1]), want), "") << c.x << "," << c.r;
      forced_mirror_differs |= !first_difference(shown(changed, true, o[0], o[1]), want).empty();
    }
    // Where the check says no, mirroring anyway shows a wrong pixel.
    EXPECT_EQ(forced_mirror_differs, !c.mirrors) << c.x << "," << c.r;
  }
}

// The 600 frames of the run, each moved further by a texture offset,
// hashed one after the other (FNV-1a over every screen byte).
template <typename Draw>
uint64_t run_hash(int rad_extra, int ang_extra, Draw draw) {
  std::vector<uint8_t> screen(vga_bytes, 0);
  tscr = screen.data();
  uint64_t h = 14695981039346656037ull;
  float Ft = 0.0f;
  for (int fc = 0; fc < 600; ++fc) {
    Ft = TunnelStep(Ft);
    const uint8_t T = static_cast<uint8_t>(static_cast<int32_t>(Ft));
    const int add = fc < 300 ? -1 : 1;
    draw(add * T * 4 + rad_extra, T + ang_extra);
    for (uint8_t b : screen) h = (h ^ b) * 1099511628211ull;
  }
  tscr = nullptr;
  return h;
}

TEST_F(ShownTunnel, The600RunFramesKeepTheHashesRecordedBeforeOnlyShownRowsWereDrawn) {
  // Recorded with DrawTunnel and ts2tscr(0, -25) as the run drew its frames
  // before it drew only the shown rows.
  const struct {
    int rad, ang;
    uint64_t hash;
  } recorded[] = {
      {0, 0, 0x9eb7101bc07e207cull},     {1, 0, 0x3abc8178e23095caull},
      {0, 1, 0x0028427f2db180bcull},     {-129, 77, 0x5c177604f1ee7208ull},
      {300, 255, 0xf935cbda0f86754cull}, {-7, -3, 0xf919fea12fc0f8cfull},
  };
  for (const auto& c : recorded) {
    EXPECT_EQ(run_hash(c.rad, c.ang, draw_tunnel_on_screen), c.hash) << c.rad << "," << c.ang;
    EXPECT_EQ(run_hash(c.rad, c.ang,
                       [](int rad, int ang) {
                         DrawTunnel(rad, ang);
                         ts2tscr(tunnel_screen_x, tunnel_screen_y);
                       }),
              c.hash)
        << c.rad << "," << c.ang;
  }
}

}  // namespace
