#include <gtest/gtest.h>

#include <vector>

#include "host/sharp_scale.h"

namespace {

// A source picture whose every pixel is different.
std::vector<uint32_t> source() {
  std::vector<uint32_t> src(320 * 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) src[y * 320 + x] = 0xFF000000u | uint32_t(x) << 8 | uint32_t(y);
  return src;
}

std::vector<uint32_t> scale(int w, int h, const std::vector<uint32_t>& src, scale_rect* drawn) {
  sharp_scaler s;
  sharp_scaler_resize(&s, w, h);
  std::vector<uint32_t> dst(static_cast<size_t>(w) * h, 0x12345678u);
  *drawn = sharp_scale(&s, src.data(), dst.data(), w, {0, 0, 320, 200});
  return dst;
}

TEST(SharpScale, WholeFactorsAreExactPixelBlocks) {
  const auto src = source();
  scale_rect drawn;
  const auto dst = scale(960, 600, src, &drawn);
  EXPECT_EQ(drawn.w, 960);
  EXPECT_EQ(drawn.h, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 960; ++x) ASSERT_EQ(dst[y * 960 + x], src[(y / 3) * 320 + x / 3]) << x << "," << y;
}

TEST(SharpScale, AFractionalStepBlendsOnlyAtTheBordersBetweenSourcePixels) {
  // 720 rows from 200: blocks of 3, stretched by 1.2. Source rows alternate
  // dark and bright in one channel and count up in another, so a mixed row
  // shows as a value between the two.
  std::vector<uint32_t> src(320 * 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) src[y * 320 + x] = uint32_t(y) << 16 | (y % 2 ? 0xFFu : 0u);
  scale_rect drawn;
  const auto dst = scale(960, 720, src, &drawn);
  int mixed = 0, run = 0, previous_row = 0;
  for (int y = 0; y < 720; ++y) {
    const uint32_t p = dst[y * 960 + 15];
    const int row = static_cast<int>(p >> 16 & 0xFF);
    ASSERT_GE(row, previous_row) << y;
    ASSERT_LE(row, previous_row + 1) << y;
    previous_row = row;
    const uint32_t level = p & 0xFF;
    if (level != 0 && level != 0xFF) {
      ++mixed;
      // A border is one blown-up row wide: 1.2 destination rows.
      ASSERT_LE(++run, 2) << y;
    } else {
      ASSERT_EQ(p, src[row * 320]) << y;
      run = 0;
    }
  }
  EXPECT_EQ(previous_row, 199);
  EXPECT_GT(mixed, 199);
  EXPECT_LE(mixed, 2 * 199);
}

TEST(SharpScale, OnlyTheChangedPartIsRedrawn) {
  const auto src = source();
  sharp_scaler s;
  sharp_scaler_resize(&s, 640, 400);
  std::vector<uint32_t> dst(640 * 400, 7);
  const scale_rect drawn = sharp_scale(&s, src.data(), dst.data(), 640, {10, 20, 5, 2});
  EXPECT_EQ(drawn.x, 20);
  EXPECT_EQ(drawn.y, 40);
  EXPECT_EQ(drawn.w, 10);
  EXPECT_EQ(drawn.h, 4);
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool inside = x >= 20 && x < 30 && y >= 40 && y < 44;
      ASSERT_EQ(dst[y * 640 + x], inside ? src[(y / 2) * 320 + x / 2] : 7u) << x << "," << y;
    }
  }
  EXPECT_EQ(sharp_scale(&s, src.data(), dst.data(), 640, {}).w, 0);
}

}  // namespace
