#include "tests/images/picture_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::size_t tga_map = 18;
constexpr std::size_t tga_pixels = 18 + 768;

TEST(TunnelTexture, HeaderMapAndPixelRanges) {
  const auto tga = committed("tunnel/data/MESS.TGA");
  ASSERT_EQ(tga.size(), 18u + 768u + 65536u + 2u);
  const std::array<std::uint8_t, 18> header{0, 1, 1, 0, 0, 0, 1, 24, 0, 0, 0, 0, 0, 1, 0, 1, 8, 0};
  EXPECT_TRUE(std::equal(header.begin(), header.end(), tga.begin()));
  EXPECT_EQ(tga[tga.size() - 2], 0);
  EXPECT_EQ(tga[tga.size() - 1], 0);

  int highest = 0;
  for (std::size_t i = 0; i < 768; ++i) {
    highest = std::max<int>(highest, tga[tga_map + i]);
    if (i >= 100 * 3) {
      ASSERT_EQ(tga[tga_map + i], 0) << "map entry " << i / 3;
    }
  }
  EXPECT_EQ(highest, 207);

  std::array<int, 256> used{};
  for (std::size_t i = 0; i < 65536; ++i) ++used[tga[tga_pixels + i]];
  EXPECT_TRUE(std::all_of(used.begin() + 100, used.end(), [](int n) { return n == 0; }));
  EXPECT_GE(std::count_if(used.begin(), used.begin() + 100, [](int n) { return n > 0; }), 95)
      << "the texture should use nearly all of its 100 colours";
}

// Across the wrap (column 255 to 0, row 255 to 0) neighbouring texels differ
// no more than neighbours inside the picture do, so no seam shows.
TEST(TunnelTexture, TilesWithoutSeams) {
  const auto tga = committed("tunnel/data/MESS.TGA");
  auto luma = [&](int x, int y) {
    const int index = tga[tga_pixels + static_cast<std::size_t>(y & 255) * 256 + (x & 255)];
    const std::uint8_t* c = &tga[tga_map + static_cast<std::size_t>(index) * 3];
    return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
  };
  double inside = 0.0, across_x = 0.0, across_y = 0.0;
  for (int i = 0; i < 256; ++i) {
    across_x += std::abs(luma(255, i) - luma(0, i));
    across_y += std::abs(luma(i, 255) - luma(i, 0));
    inside += std::abs(luma(127, i) - luma(128, i)) + std::abs(luma(i, 127) - luma(i, 128));
  }
  inside /= 2.0;
  EXPECT_LT(across_x, inside * 1.6 + 256.0);
  EXPECT_LT(across_y, inside * 1.6 + 256.0);
}

void expect_sci_header(const std::vector<std::uint8_t>& sci, int width, int height) {
  ASSERT_EQ(sci.size(), sci_pixels + static_cast<std::size_t>(width) * height);
  EXPECT_EQ(std::string(sci.begin(), sci.begin() + 4), "RIX3");
  EXPECT_EQ(le16(sci, 4), width);
  EXPECT_EQ(le16(sci, 6), height);
  EXPECT_EQ(le16(sci, 8), 0x00AF);
}

TEST(SidePanel, GreyRampAndPixelRange) {
  const auto sci = committed("tunnel/data/SIDE.SCI");
  expect_sci_header(sci, 64, 200);
  for (int e = 0; e < 256; ++e) {
    const int r = sci_palette(sci, e, 0);
    EXPECT_EQ(sci_palette(sci, e, 1), r);
    EXPECT_EQ(sci_palette(sci, e, 2), r);
    if (e >= 16) {
      EXPECT_EQ(r, 0) << "entry " << e;
    } else if (e > 0) {
      EXPECT_GT(r, sci_palette(sci, e - 1, 0)) << "entry " << e;
    }
  }
  EXPECT_EQ(sci_palette(sci, 0, 0), 0);
  EXPECT_EQ(sci_palette(sci, 15, 0), 63);

  std::array<int, 256> used{};
  for (std::size_t i = sci_pixels; i < sci.size(); ++i) ++used[sci[i]];
  EXPECT_TRUE(std::all_of(used.begin() + 16, used.end(), [](int n) { return n == 0; }));
  EXPECT_GT(used[15], 64 * 200 / 10) << "the title should be bold";
  EXPECT_GT(used[0], 64 * 200 / 2) << "the background should be black";
}

TEST(CreditPictures, TwoColoursInsideTheStampedArea) {
  for (int n = 1; n <= 10; ++n) {
    char name[40];
    std::snprintf(name, sizeof name, "tunnel/data/CREDIT%02d.SCI", n);
    SCOPED_TRACE(name);
    const auto sci = committed(name);
    expect_sci_header(sci, 200, 70);
    for (int e = 0; e < 256; ++e)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(sci_palette(sci, e, c), e == 1 ? 63 : 0) << "entry " << e;
    int lettering = 0;
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 200; ++x) {
        const int v = sci[sci_pixels + static_cast<std::size_t>(y) * 200 + x];
        ASSERT_LE(v, 1);
        // A margin all round: the stamp never draws the last row or column.
        if (x <= 1 || y <= 1 || x >= 198 || y >= 68) {
          ASSERT_EQ(v, 0) << "at " << x << "," << y;
        }
        lettering += v;
      }
    EXPECT_GT(lettering, 200 * 70 / 8) << "letters should be big and thick";
  }
}

}  // namespace
