/*
 * Checks how two states of a 320x200 display are compared: the result is one rectangle around the
 * changed pixels, or the whole screen once a colour or the mode differs. A shared table of edits
 * drives two of the tests, each applying an edit to a fresh copy of one base display. The first
 * compares the rectangle, the second the per-row bit masks of changed groups. Two more tests cover
 * text mode and a comparison with an empty earlier state.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/vga.h"
#include "host/window/changed_area.h"

namespace {

// A display as a scan-out copies it: every pixel and colour set, so that a
// change anywhere is a real one.
struct display {
  int mode = vga_mode_320x200;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(vga_bytes);
  std::array<vga_rgb, 256> dac{};

  display() {
    // Every colour but 255, which no pixel uses.
    for (int i = 0; i < vga_bytes; ++i)
      pixels[i] = static_cast<uint8_t>((i % vga_width * 7 + i / vga_width * 3) % 255);
    // The low six bits and the high six bits of i together differ for every index, so no two
    // colours are equal.
    for (int i = 0; i < 256; ++i)
      dac[i] = {static_cast<uint8_t>(i & 63), static_cast<uint8_t>(i >> 2), 5};
  }
  // Hands out pointers into this display's own storage, so the display must outlive any use of the
  // state.
  display_state state() const { return {mode, pixels.data(), dac.data()}; }
  void flip(int x, int y) { pixels[y * vga_width + x] ^= 1; }
};

struct change_case {
  const char* name;
  void (*change)(display& d);
  pixel_rect want;
};

constexpr pixel_rect everything = {0, 0, vga_width, vga_height};

const change_case cases[] = {
    {"nothing", [](display&) {}, {}},
    {"the top left pixel", [](display& d) { d.flip(0, 0); }, {0, 0, 1, 1}},
    {"the top right pixel", [](display& d) { d.flip(319, 0); }, {319, 0, 1, 1}},
    {"the bottom left pixel", [](display& d) { d.flip(0, 199); }, {0, 199, 1, 1}},
    {"the bottom right pixel", [](display& d) { d.flip(319, 199); }, {319, 199, 1, 1}},
    {"opposite corners",
     [](display& d) {
       d.flip(0, 0);
       d.flip(319, 199);
     },
     everything},
    {"both ends of a row",
     [](display& d) {
       d.flip(0, 100);
       d.flip(319, 100);
     },
     {0, 100, 320, 1}},
    // The left edge from one row, the right from another.
    {"pixels in two rows",
     [](display& d) {
       // Columns 3 to 10 make a width of 8, rows 5 to 40 a height of 36.
       d.flip(10, 5);
       d.flip(3, 40);
     },
     {3, 5, 8, 36}},
    {"a column",
     [](display& d) {
       for (int y = 20; y < 30; ++y) d.flip(7, y);
     },
     {7, 20, 1, 10}},
    {"a colour the pixels use", [](display& d) { d.dac[7].g ^= 1; }, everything},
    {"a colour no pixel uses", [](display& d) { d.dac[255].b ^= 1; }, everything},
    {"a colour and a pixel",
     [](display& d) {
       // This colour alone forces the whole screen; the pixel by itself would give a 1x1
       // rectangle.
       d.dac[255].r ^= 1;
       d.flip(1, 1);
     },
     everything},
    {"to text mode", [](display& d) { d.mode = vga_mode_text; }, everything},
};

TEST(ChangedArea, TheRectangleAroundEveryChangeOrAllAfterAColourOrModeChange) {
  const display was;
  for (const change_case& c : cases) {
    // A deep copy, so edits never reach the base or the next case.
    display now = was;
    c.change(now);
    const pixel_rect r = changed_area(was.state(), now.state());
    EXPECT_EQ(r.x, c.want.x) << c.name;
    EXPECT_EQ(r.y, c.want.y) << c.name;
    EXPECT_EQ(r.w, c.want.w) << c.name;
    EXPECT_EQ(r.h, c.want.h) << c.name;
  }
}

TEST(ChangedArea, TextModeIsUnchangedUntilTheModeChanges) {
  display was;
  was.mode = vga_mode_text;
  const display still = was;
  EXPECT_EQ(changed_area(was.state(), still.state()).w, 0);
  display back = was;
  // The pixels and colours are still identical here; the mode alone makes the difference.
  back.mode = vga_mode_320x200;
  EXPECT_EQ(changed_area(was.state(), back.state()).w, vga_width);
}

TEST(ChangedArea, EverythingWhenNothingWasShownYet) {
  const display now;
  const pixel_rect r = changed_area({}, now.state());
  EXPECT_EQ(r.w, vga_width);
  EXPECT_EQ(r.h, vga_height);
}

// The groups each change marks, worked out pixel by pixel: every group of
// a row that holds a changed pixel, and none other; everything after a
// colour or mode change.
TEST(ChangedArea, TheGroupsHoldingEveryChangeAndNoOther) {
  const display was;
  for (const change_case& c : cases) {
    display now = was;
    c.change(now);
    change_map groups;
    groups.rows[17] = 1;  // a mark from before, which must go
    const pixel_rect r = changed_area(was.state(), now.state(), &groups);
    EXPECT_EQ(r.w, c.want.w) << c.name;
    // A full-size rectangle is not enough to expect every group: opposite corners give one too,
    // yet mark a single group in rows 0 and 199 and none between.
    const bool all = c.want.w == vga_width && c.want.h == vga_height &&
                     (now.mode != was.mode ||
                      std::memcmp(now.dac.data(), was.dac.data(), sizeof now.dac) != 0);
    for (int y = 0; y < vga_height; ++y) {
      uint64_t want = 0;
      for (int x = 0; x < vga_width; ++x)
        if (all || now.pixels[y * vga_width + x] != was.pixels[y * vga_width + x])
          want |= uint64_t{1} << (x / change_group_width);
      // Comparing the whole mask also catches groups marked without a change, such as the stale
      // bit in row 17.
      ASSERT_EQ(groups.rows[y], want) << c.name << ", row " << y;
    }
  }
}

}  // namespace
