// The flash check: the rule on small made-up pictures, then the whole
// show's scan-outs, run headless on the virtual clock, with its figures.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "framework/host.h"
#include "framework/pcclock.h"
#include "framework/scanout.h"
#include "show/show.h"
#include "tests/framework/machine.h"
#include "tests/support/flash_check.h"
#include "tests/support/read_file.h"

namespace {

const std::string data_dir = std::string(KELVAR_SOURCE_DIR) + "/data";

// A picture of 8 pixels: the first `count` of one colour, the rest of another.
std::vector<uint8_t> picture(int count, std::vector<uint8_t> colour,
                             std::vector<uint8_t> rest = {0, 0, 0}) {
  std::vector<uint8_t> p;
  for (int i = 0; i < 8; ++i)
    p.insert(p.end(), (i < count ? colour : rest).begin(), (i < count ? colour : rest).end());
  return p;
}

TEST(FlashCheck, ChangesByTheRule) {
  const std::vector<uint8_t> black = picture(0, {0, 0, 0});
  struct row {
    std::vector<uint8_t> before, after;
    flash_change want;
  };
  // sRGB 89 is linear luminance 0.0999, 90 is 0.1022; 231 is 0.7991, 232
  // is 0.8070; 255 is 1. A quarter of 8 pixels is 2.
  const std::vector<row> table = {
      {black, picture(8, {255, 255, 255}), {1, 0}},
      {picture(8, {255, 255, 255}), black, {-1, 0}},
      {black, picture(2, {255, 255, 255}), {1, 0}},                        // a quarter
      {black, picture(1, {255, 255, 255}), {0, 0}},                        // less
      {black, picture(8, {90, 90, 90}), {1, 0}},                           // a tenth
      {black, picture(8, {89, 89, 89}), {0, 0}},                           // just under it
      {picture(8, {231, 231, 231}), picture(8, {255, 255, 255}), {1, 0}},  // dark 0.799
      {picture(8, {232, 232, 232}), picture(8, {255, 255, 255}), {0, 0}},  // too light
      {black, picture(8, {255, 0, 0}), {1, 1}},                            // into saturated red
      {picture(8, {255, 0, 0}), black, {-1, -1}},
      {picture(8, {255, 0, 0}), picture(8, {255, 255, 255}), {1, -1}},
      {black, picture(8, {255, 128, 128}), {1, 0}},  // red, not saturated
      {black, picture(8, {71, 0, 0}), {0, 1}},       // dark red: 0.0630 * 320 = 20.2
      {black, picture(8, {70, 0, 0}), {0, 0}},       // 0.0612 * 320 = 19.6
      // Three darker, five lighter: each a quarter or more; more went lighter.
      {picture(3, {255, 255, 255}, {0, 0, 0}), picture(3, {0, 0, 0}, {255, 255, 255}), {1, 0}},
  };
  for (size_t i = 0; i < table.size(); ++i) {
    const flash_change c = flash_change_between(table[i].before.data(), table[i].after.data(), 8);
    EXPECT_EQ(c.general, table[i].want.general) << "row " << i;
    EXPECT_EQ(c.red, table[i].want.red) << "row " << i;
  }
}

TEST(FlashCheck, FlashesInAWindow) {
  struct row {
    std::vector<int> edges;
    size_t window;
    int most;
  };
  const std::vector<row> table = {
      {{1, -1}, 71, 1},                       // one white frame
      {{1, 0, 0, -1}, 71, 1},                 // one flash, three frames long
      {{1, 1, 1, -1, -1}, 71, 1},             // a change over several frames is one edge
      {{1, -1, 1, -1, 1, -1, 1, -1}, 71, 4},  // four in a second: too many
      {{1, -1, 1, -1, 1, -1, 1, -1}, 4, 2},   // two in any four changes
      {{1, 0, 0, 0, -1}, 4, 0},               // the edges are five changes apart
      {{-1, 0, -1, 1}, 71, 1},                // two edges the same way, then back
      {{1, 0, 0, 0, 1, -1}, 71, 1},           // the second rise is an edge of its own
      {{}, 71, 0},
      {{0, 0, 0}, 71, 0},
  };
  for (const row& r : table)
    EXPECT_EQ(flash_most_in_window(r.edges, r.window), r.most) << ::testing::PrintToString(r.edges);
}

// Every scan-out's change from the one before, as the show runs headless in
// a child process; the child writes them to a file, one pair of signed
// bytes each (general, red), from the second scan-out on.
std::vector<flash_change> changes;

void record_change(uint64_t) {
  static uint8_t pixels[vga_bytes], palette[768];
  static std::vector<uint8_t> before, after(vga_bytes * 3);
  scanout_indexed(pixels, palette);
  for (int i = 0; i < vga_bytes; ++i)
    for (int c = 0; c < 3; ++c) after[3 * i + c] = palette[3 * pixels[i] + c];
  if (!before.empty())
    changes.push_back(flash_change_between(before.data(), after.data(), vga_bytes));
  before.swap(after);
  after.resize(vga_bytes * 3);
}

std::vector<flash_change> show_changes() {
  const std::string file = temp_dir() + "/flash_changes";
  const program_run r = run_child(data_dir, [&] {
    fresh_machine();
    host_plug({.scanout = record_change});
    char name[] = "kelvar";
    char* argv[] = {name, nullptr};
    const int status = demo_main(1, argv);
    std::ofstream out(file, std::ios::binary);
    for (const flash_change& c : changes)
      out.put(static_cast<char>(c.general)).put(static_cast<char>(c.red));
    return status;
  });
  EXPECT_EQ(r.status, 1) << r.err;
  const std::string bytes = read_file(file);
  std::vector<flash_change> out;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    out.push_back({static_cast<signed char>(bytes[i]), static_cast<signed char>(bytes[i + 1])});
  return out;
}

// The show's changes over a quarter of the screen: the still pictures
// change at scan-outs 354, 505 and 656 (no flash, each a change on its
// own); the torus part starts on one black scan-out (807) between the last
// picture and the torus; torus frame 648 (scan-out 1454, on screen from
// 20.73 s) turns the whole screen white after a black one, and the next
// scan-out is black again; and the tunnel's first scan-out (1477) shows the
// torus part's last picture in the tunnel's colours over the black, for one
// refresh. So three flashes: at 11.50 s, 20.73 s and 21.06 s, the last two
// within one second (two flashes, within the rule's three); no red flash.
TEST(FlashCheck, TheShowsFlashes) {
  const std::vector<flash_change> c = show_changes();
  ASSERT_EQ(c.size(), 806u + 670u + 600u - 1);
  std::vector<int> general, red;
  std::vector<std::pair<uint64_t, int>> general_changes;  // scan-out, way
  for (size_t i = 0; i < c.size(); ++i) {
    general.push_back(c[i].general);
    red.push_back(c[i].red);
    if (c[i].general) general_changes.push_back({i + 2, c[i].general});
    EXPECT_EQ(c[i].red, 0) << "scan-out " << i + 2;
  }
  const std::vector<std::pair<uint64_t, int>> want = {{354, 1},   {505, -1}, {656, -1},
                                                      {807, -1},  {808, 1},  {1454, 1},
                                                      {1455, -1}, {1477, 1}, {1478, -1}};
  EXPECT_EQ(general_changes, want);
  EXPECT_EQ(flash_most_in_window(general, flash_window_one_second), 2);
  // Only the white frame and the tunnel's first scan-out share a second.
  const std::vector<int> before_white(general.begin(), general.begin() + 1452);
  EXPECT_EQ(flash_most_in_window(before_white, flash_window_one_second), 1);
  EXPECT_EQ(flash_most_in_window(red, flash_window_one_second), 0);
}

}  // namespace
