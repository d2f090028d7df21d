#include <gtest/gtest.h>

#include <vector>

#include "framework/vga.h"
#include "tests/torus/ramps.h"
#include "torus/palette.h"

namespace {

std::vector<vga_rgb> dac_copy() {
  const vga_rgb* dac = vga_dac();
  return {dac, dac + 256};
}

bool same(const vga_rgb& a, const vga_rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Fills the whole colour table with one value, so that entries a write
// leaves alone can be told apart.
void fill_dac(uint8_t value) {
  outp(vga_port_dac_write_index, 0);
  for (int k = 0; k < 768; ++k) outp(vga_port_dac_data, value);
}

TEST(ExpPalettes, TheFourRampsFillTheColourTableAsTheShowWritesThem) {
  vga_reset();
  make_exp_palette1(0, 64);
  make_exp_palette2(64, 64);
  make_exp_palette3(128, 64);
  make_exp_palette4(192, 64);
  const vga_rgb* dac = vga_dac();
  EXPECT_TRUE(dac_holds_torus_ramps(dac));
  // A few entries spelled out, darkest and brightest of the first and last ramp.
  const struct {
    int index;
    vga_rgb want;
  } anchors[] = {{0, {0, 0, 1}},     {4, {1, 2, 1}},   {32, {8, 17, 7}},
                 {63, {15, 33, 59}}, {192, {1, 0, 0}}, {255, {59, 33, 15}}};
  for (const auto& a : anchors) {
    EXPECT_EQ(dac[a.index].r, a.want.r) << a.index;
    EXPECT_EQ(dac[a.index].g, a.want.g) << a.index;
    EXPECT_EQ(dac[a.index].b, a.want.b) << a.index;
  }
}

TEST(ExpPalettes, ARampOfAnyLengthSpansTheSameCurveFromItsStartIndex) {
  using routine = void (*)(int, int);
  const routine routines[] = {make_exp_palette1, make_exp_palette2, make_exp_palette3,
                              make_exp_palette4};
  for (int r = 1; r <= 4; ++r) {
    // 32 entries step twice as fast along the curve as 64 do.
    vga_reset();
    fill_dac(50);
    routines[r - 1](10, 32);
    const std::vector<vga_rgb> dac = dac_copy();
    for (int c = 0; c < 256; ++c) {
      const vga_rgb want = c >= 10 && c < 42 ? ramp_entry(r, 2 * (c - 10)) : vga_rgb{50, 50, 50};
      ASSERT_TRUE(same(dac[c], want)) << "routine " << r << " index " << c;
    }
    // No entries: only the start index is sent, and the next value
    // written lands there.
    for (int size : {0, -3}) {
      vga_reset();
      fill_dac(50);
      routines[r - 1](100, size);
      outp(vga_port_dac_data, 7);
      std::vector<vga_rgb> want(256, {50, 50, 50});
      want[100].r = 7;
      const std::vector<vga_rgb> got = dac_copy();
      for (int c = 0; c < 256; ++c)
        ASSERT_TRUE(same(got[c], want[c])) << "routine " << r << " size " << size << " index " << c;
    }
  }
}

TEST(FadePalette, WritesTheStoredEntriesScaledAndTruncated) {
  // Component i of the stored palette is 7 i mod 64: entry 10 holds
  // 18 25 32, entry 12 holds 60 3 10.
  std::vector<uint8_t> stored(768);
  for (int i = 0; i < 768; ++i) stored[i] = static_cast<uint8_t>((i * 7) % 64);
  std::vector<vga_rgb> as_stored(256);
  for (int k = 0; k < 256; ++k)
    as_stored[k] = {stored[3 * k], stored[3 * k + 1], stored[3 * k + 2]};
  const std::vector<vga_rgb> black(256, {0, 0, 0});
  const struct {
    const char* what;
    uint8_t fcolor, tcolor;
    uint16_t speed, j;
    std::vector<vga_rgb> written;  // entries fcolor to tcolor
  } cases[] = {
      {"the show's fade: every component to 0", 0, 255, 1000, 1, black},
      {"full step: the stored palette itself", 0, 255, 64, 64, as_stored},
      {"step 0: black", 0, 255, 64, 0, black},
      {"two thirds, truncated, a part of the table only",
       10,
       20,
       3,
       2,
       {{12, 16, 21},
        {26, 30, 35},
        {40, 2, 6},
        {11, 16, 20},
        {25, 30, 34},
        {39, 1, 6},
        {10, 15, 20},
        {24, 29, 34},
        {38, 0, 5},
        {10, 14, 19},
        {24, 28, 33}}},
      {"up to the last index, where the loop must stop",
       250,
       255,
       5,
       4,
       {{1, 7, 12}, {18, 24, 29}, {35, 40, 46}, {0, 6, 12}, {17, 23, 28}, {34, 40, 45}}},
      {"a single entry", 7, 7, 2, 1, {{9, 13, 16}}},
  };
  for (const auto& c : cases) {
    vga_reset();
    fill_dac(50);
    set_fadepalette(c.fcolor, c.tcolor, c.speed, c.j, stored.data());
    const std::vector<vga_rgb> got = dac_copy();
    for (int k = 0; k < 256; ++k) {
      const bool faded = k >= c.fcolor && k <= c.tcolor;
      const vga_rgb want = faded ? c.written[k - c.fcolor] : vga_rgb{50, 50, 50};
      ASSERT_TRUE(same(got[k], want)) << c.what << ", index " << k;
    }
  }
  // 63 * 2 / 3 = 42 and 1 * 2 / 3 = 0: the division truncates.
  stored[3 * 12] = 63;
  stored[3 * 12 + 1] = 1;
  set_fadepalette(12, 12, 3, 2, stored.data());
  EXPECT_EQ(vga_dac()[12].r, 42);
  EXPECT_EQ(vga_dac()[12].g, 0);
}

TEST(FadePalette, StepByStepEveryComponentRisesFromBlackToItsStoredValue) {
  std::vector<uint8_t> stored(768);
  for (int i = 0; i < 768; ++i) stored[i] = static_cast<uint8_t>((i * 37 + 11) % 64);
  std::vector<uint8_t> previous(768, 0);
  for (uint16_t j = 0; j <= 64; ++j) {
    set_fadepalette(0, 255, 64, j, stored.data());
    const auto* dac = reinterpret_cast<const uint8_t*>(vga_dac());
    for (int i = 0; i < 768; ++i) {
      ASSERT_GE(dac[i], previous[i]) << "step " << j << ", component " << i;
      ASSERT_LE(dac[i], stored[i]) << "step " << j << ", component " << i;
      if (j == 0) {
        ASSERT_EQ(dac[i], 0) << "component " << i;
      }
    }
    previous.assign(dac, dac + 768);
  }
  EXPECT_EQ(previous, stored);
}

TEST(FadePalette, ALastIndexBelowTheFirstWritesOnlyTheStartIndex) {
  std::vector<uint8_t> stored(768, 40);
  vga_reset();
  fill_dac(50);
  set_fadepalette(200, 100, 1, 1, stored.data());
  outp(vga_port_dac_data, 7);
  const std::vector<vga_rgb> got = dac_copy();
  for (int k = 0; k < 256; ++k)
    ASSERT_TRUE(same(got[k], k == 200 ? vga_rgb{7, 50, 50} : vga_rgb{50, 50, 50})) << k;
}

}  // namespace
