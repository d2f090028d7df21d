// The flash check: the rule on small made-up pictures, then the whole
// show's scan-outs, run headless on the virtual clock, with its figures.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "framework/host.h"
#include "framework/pcclock.h"
#include "framework/scanout.h"
#include "host/gentle.h"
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
// a child process, as the show defines it and as --gentle shows it; the
// child writes them to a file, four signed bytes each (general and red,
// then the same softened), from the second scan-out on, then the
// scan-outs --gentle softened, eight bytes each.
struct show_figures {
  std::vector<flash_change> plain, gentle;
  std::vector<uint64_t> softened;
};
show_figures figures;

void record_change(uint64_t tick) {
  static uint8_t pixels[vga_bytes], palette[768];
  static std::vector<uint8_t> before[2],
      after[2] = {std::vector<uint8_t>(vga_bytes * 3), std::vector<uint8_t>(vga_bytes * 3)};
  scanout_indexed(pixels, palette);
  for (int way = 0; way < 2; ++way) {
    if (way == 1 && gentle_soften(pixels, palette)) figures.softened.push_back(tick);
    for (int i = 0; i < vga_bytes; ++i)
      for (int c = 0; c < 3; ++c) after[way][3 * i + c] = palette[3 * pixels[i] + c];
    if (!before[way].empty())
      (way ? figures.gentle : figures.plain)
          .push_back(flash_change_between(before[way].data(), after[way].data(), vga_bytes));
    before[way].swap(after[way]);
    after[way].resize(vga_bytes * 3);
  }
}

show_figures show_changes() {
  const std::string file = temp_dir() + "/flash_changes";
  const program_run r = run_child(data_dir, [&] {
    fresh_machine();
    host_plug({.scanout = record_change});
    char name[] = "kelvar";
    char* argv[] = {name, nullptr};
    const int status = demo_main(1, argv);
    std::ofstream out(file, std::ios::binary);
    for (size_t i = 0; i < figures.plain.size(); ++i)
      for (const flash_change& c : {figures.plain[i], figures.gentle[i]})
        out.put(static_cast<char>(c.general)).put(static_cast<char>(c.red));
    out.write(reinterpret_cast<const char*>(figures.softened.data()),
              static_cast<std::streamsize>(figures.softened.size() * sizeof(uint64_t)));
    return status;
  });
  EXPECT_EQ(r.status, 1) << r.err;
  const std::string bytes = read_file(file);
  show_figures out;
  const size_t changes = 806u + 670u + 600u - 1;
  for (size_t i = 0; i < changes && 4 * i + 3 < bytes.size(); ++i) {
    const auto at = [&](size_t k) { return static_cast<signed char>(bytes[4 * i + k]); };
    out.plain.push_back({at(0), at(1)});
    out.gentle.push_back({at(2), at(3)});
  }
  for (size_t at = 4 * changes; at + sizeof(uint64_t) <= bytes.size(); at += sizeof(uint64_t)) {
    uint64_t tick;
    std::memcpy(&tick, bytes.data() + at, sizeof tick);
    out.softened.push_back(tick);
  }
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
  const show_figures f = show_changes();
  const std::vector<flash_change>& c = f.plain;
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

  // --gentle softens that one scan-out, white to grey 188 (linear 0.503:
  // half its step up from black and back): still a flash by the rule, at
  // half the brightness, and every other change as before.
  EXPECT_EQ(f.softened, std::vector<uint64_t>{1454});
  ASSERT_EQ(f.gentle.size(), c.size());
  for (size_t i = 0; i < c.size(); ++i) {
    EXPECT_EQ(f.gentle[i].general, c[i].general) << "scan-out " << i + 2;
    EXPECT_EQ(f.gentle[i].red, 0) << "scan-out " << i + 2;
  }
}

// Half white's luminance, as the rule measures it: sRGB 188 is the nearest
// to 0.5 in linear light; a picture that is not all white is left alone.
TEST(FlashCheck, GentleSoftensOnlyAnAllWhitePicture) {
  std::vector<uint8_t> pixels(vga_bytes, 7), palette(768, 0);
  for (int c = 0; c < 3; ++c) palette[3 * 7 + c] = palette[3 * 9 + c] = 255;
  std::vector<uint8_t> soft = palette;
  ASSERT_TRUE(gentle_soften(pixels.data(), soft.data()));
  for (int i : {7, 9})
    for (int c = 0; c < 3; ++c) EXPECT_EQ(soft[3 * i + c], gentle_white);
  EXPECT_EQ(soft[0], 0);
  pixels[vga_bytes - 1] = 0;  // one black pixel
  soft = palette;
  EXPECT_FALSE(gentle_soften(pixels.data(), soft.data()));
  EXPECT_EQ(soft, palette);
  // Grey 188 after black is still an edge by the rule.
  const std::vector<uint8_t> black(3 * 8, 0), grey(3 * 8, gentle_white);
  EXPECT_EQ(flash_change_between(black.data(), grey.data(), 8).general, 1);
}

}  // namespace
