#include <gtest/gtest.h>

#include <cmath>

#include "tunnel/tunnel.h"

namespace {

int at(int x, int y) { return y * 256 + x; }

class Tables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { MakeTunnelTables(); }
};

TEST_F(Tables, AngleTableCases) {
  struct {
    int x, y, want;
  } cases[] = {
      {129, 127, 225},  // atan(-1) * 128 / 3.142 = -31.996, toward zero -31
      {127, 127, 31},  {128, 128, 31}, {129, 129, 31}, {127, 129, 225},
      {255, 128, 0},   {1, 128, 0},    {129, 1, 193},  // steep: -63.9 toward zero
      {129, 254, 63},
  };
  for (const auto& c : cases) EXPECT_EQ(ANGTAB[at(c.x, c.y)], c.want) << c.x << "," << c.y;
  for (int y = 1; y <= 127; ++y) ASSERT_EQ(ANGTAB[at(128, y)], 193) << y;
  for (int y = 129; y <= 254; ++y) ASSERT_EQ(ANGTAB[at(128, y)], 63) << y;
}

TEST_F(Tables, AngleValuesRepeatEveryHalfTurn) {
  for (int y = 1; y <= 255; ++y) {
    for (int x = 1; x <= 255; ++x) {
      if (x == 128) continue;  // straight up and down: 193 above, 63 below
      const int v = ANGTAB[at(x, y)];
      ASSERT_TRUE(v <= 63 || v >= 193) << x << "," << y;
      ASSERT_EQ(v, ANGTAB[at(256 - x, 256 - y)]) << x << "," << y;
    }
  }
}

// The rows below the centre are filled from the cells opposite: every
// cell must still hold the angle of its own offset from the centre.
TEST_F(Tables, EveryAngleIsThatOfItsOwnCell) {
  for (int y = 0; y <= 255; ++y) {
    for (int x = 0; x <= 255; ++x) {
      const int dx = x - 128, dy = y - 128;
      if (dx == 0) continue;  // the cases above
      const double a = std::atan(static_cast<double>(dy) / dx) * 128 / 3.142;
      ASSERT_EQ(ANGTAB[at(x, y)], static_cast<uint8_t>(static_cast<int>(a))) << x << "," << y;
    }
  }
}

TEST_F(Tables, DepthTableCases) {
  struct {
    int x, y, want;
  } cases[] = {
      {128, 128, 97},        {129, 128, 97},        {127, 128, 97},
      {128, 129, 97},        {128, 127, 97},        {130, 128, 196},
      {162, 128, 253},       {163, 128, 4},  // the wrap at radius 35
      {128 + 34, 128, 253},                  // an exact whole radius
      {128, 128 + 100, 131}, {128 - 126, 128, 144}, {128 + 3, 128 + 4, 49},  // radius 5 exactly
  };
  for (const auto& c : cases) EXPECT_EQ(RADTAB[at(c.x, c.y)], c.want) << c.x << "," << c.y;
}

}  // namespace
