#include "tests/images/picture_files.hpp"

#include "framework/vga.h"
#include "pictures/picture_part.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

struct Counts {
  std::array<int, 256> used{};
  int shown_non_zero = 0;
};

Counts count(const std::vector<std::uint8_t>& dgf) {
  Counts counts;
  for (int i = 0; i < vga_bytes; ++i) {
    const int v = dgf[sci_pixels + static_cast<std::size_t>(i)];
    ++counts.used[v];
    if (v != 0 && i < shown_rows * vga_width) ++counts.shown_non_zero;
  }
  return counts;
}

class PictureFile : public ::testing::TestWithParam<const char*> {};

TEST_P(PictureFile, LayoutAndPalette) {
  const auto dgf = committed(std::string("data/") + GetParam());
  ASSERT_EQ(dgf.size(), 10u + 768u + vga_bytes);
  EXPECT_EQ(std::string(dgf.begin(), dgf.begin() + 4), "RIX3");
  EXPECT_EQ(le16(dgf, 4), 320);
  EXPECT_EQ(le16(dgf, 6), 200);
  EXPECT_EQ(le16(dgf, 8), 0x00AF);
  EXPECT_TRUE(
      std::all_of(dgf.begin() + 10, dgf.begin() + 778, [](std::uint8_t c) { return c <= 63; }));
  // The picture part always shows entry 255 as white.
  const bool white = sci_palette(dgf, 255, 0) == 63 && sci_palette(dgf, 255, 1) == 63 &&
                     sci_palette(dgf, 255, 2) == 63;
  EXPECT_TRUE(white || count(dgf).used[255] == 0);
}

INSTANTIATE_TEST_SUITE_P(AllFive, PictureFile,
                         ::testing::Values("1.dgf", "2.dgf", "3.dgf", "4.dgf", "5.dgf"));

TEST(GlowMask, BurnsOverMuchOfTheShownScreen) {
  const Counts counts = count(committed("data/1.dgf"));
  EXPECT_GT(counts.shown_non_zero, vga_width * shown_rows / 6);
  EXPECT_LT(counts.shown_non_zero, vga_width * shown_rows * 2 / 3);
}

TEST(StillPictures, UseMostOfTheirPalette) {
  for (const char* name : {"2.dgf", "3.dgf", "4.dgf", "5.dgf"}) {
    const Counts counts = count(committed(std::string("data/") + name));
    EXPECT_GE(std::count_if(counts.used.begin(), counts.used.end(), [](int n) { return n > 0; }),
              160)
        << name;
  }
}

}  // namespace
