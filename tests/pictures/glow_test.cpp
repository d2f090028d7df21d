#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "framework/vga.h"
#include "pictures/glow.h"
#include "pictures/random.h"
#include "tests/pictures/glow_reference.h"

namespace {

glow_mask mask;

// One heat cell: row, column and value.
struct cell {
  int y, x;
  uint8_t heat;
};

TEST(Glow, FirstFramesWorkedOutByHand) {
  // Three fed pixels in row 0, which the smoothing never touches, so they
  // show the random values from seed 20 going in one per fed pixel in pixel
  // order: 6 0 6, then 7 4 5, then 7 3 3 (the values mod 8).
  std::vector<uint8_t> picture(vga_bytes, 0);
  picture[1] = picture[2] = picture[3] = 1;
  find_glow_mask(picture.data(), &mask);
  std::vector<uint8_t> heat(65000, 0);
  seed_random(20);
  // Each frame's whole picture of heat: the cells listed, 0 everywhere else.
  const std::vector<cell> frames[] = {
      // Frame 1: row 1 sees at most 6 + 0 + 6 = 12 above it, 12 / 8 - 1 = 0.
      {{0, 1, 6}, {0, 3, 6}},
      // Frame 2: row 0 is 13 4 11. (1,1): 0 + 13 + 4 = 17 -> 1. (1,2): 13 +
      // 4 + 11 + the new 1 on its left = 29 -> 2. (1,3): 4 + 11 + the new 2
      // on its left = 17 -> 1 (with the old 0 on its left it would be 15 ->
      // 0). (1,4): 11 + 1 = 12 -> 0.
      {{0, 1, 13}, {0, 2, 4}, {0, 3, 11}, {1, 1, 1}, {1, 2, 2}, {1, 3, 1}},
      // Frame 3: row 0 is 20 7 14. (1,1): 20 + 7 + the old 2 on its right =
      // 29 -> 2. (1,2): 20 + 7 + 14 + 2 + 1 = 44 -> 4. (1,3): 7 + 14 + 4 =
      // 25 -> 2. (1,4): 14 + 2 = 16 -> 1. Row 2 sees at most 4 + 2 + 1 = 7
      // -> 0.
      {{0, 1, 20}, {0, 2, 7}, {0, 3, 14}, {1, 1, 2}, {1, 2, 4}, {1, 3, 2}, {1, 4, 1}},
  };
  for (size_t f = 0; f < std::size(frames); ++f) {
    glow_frame(heat.data(), mask);
    std::vector<uint8_t> want(vga_bytes, 0);
    for (const cell& c : frames[f]) want[static_cast<size_t>(c.y * 320 + c.x)] = c.heat;
    EXPECT_EQ(std::vector<uint8_t>(heat.begin(), heat.begin() + vga_bytes), want)
        << "frame " << f + 1;
  }
}

TEST(Glow, FeedingWrapsAt256) {
  // The eighth value from seed 20 is 2675, 2675 mod 8 = 3: 255 + 3 is 2.
  std::vector<uint8_t> picture(vga_bytes, 0);
  picture[7] = 1;
  find_glow_mask(picture.data(), &mask);
  seed_random(20);
  for (int i = 0; i < 7; ++i) next_random();
  std::vector<uint8_t> heat(65000, 0);
  heat[7] = 255;
  glow_frame(heat.data(), mask);
  EXPECT_EQ(heat[7], 2);
}

TEST(Glow, MaskIsTheNonZeroPixelsInOrder) {
  std::vector<uint8_t> picture(vga_bytes, 0);
  for (int i : {0, 1, 2, 319, 320, 700, 63998, 63999})
    picture[static_cast<size_t>(i)] = static_cast<uint8_t>(i | 1);
  find_glow_mask(picture.data(), &mask);
  ASSERT_EQ(mask.run_count, 4);
  EXPECT_EQ(mask.pixel_count, 8);
  const int want[4][2] = {{0, 3}, {319, 2}, {700, 1}, {63998, 2}};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(mask.runs[r].start, want[r][0]) << r;
    EXPECT_EQ(mask.runs[r].length, want[r][1]) << r;
  }
}

TEST(Glow, FramesMatchTheRuleOverAWholeGlow) {
  // A picture lit in patches of every size, as the show's mask is, and the
  // whole 200 frames of the glow, frame by frame.
  std::vector<uint8_t> picture = noise(7, 24);
  for (size_t i = 0; i < picture.size(); ++i) {
    const size_t x = i % 320, y = i / 320;
    if ((x / 11 + y / 7) % 3 != 0) picture[i] = 0;
  }
  find_glow_mask(picture.data(), &mask);
  std::vector<uint8_t> heat(65000, 0);
  reference_glow want;
  seed_random(20);
  for (int frame = 1; frame <= 200; ++frame) {
    glow_frame(heat.data(), mask);
    want.frame(picture.data());
    ASSERT_EQ(std::vector<uint8_t>(heat.begin(), heat.begin() + vga_bytes), want.heat)
        << "frame " << frame;
  }
}

}  // namespace
