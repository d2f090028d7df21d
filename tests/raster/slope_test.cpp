#include <gtest/gtest.h>

#include "raster/scan_convert.h"

namespace {

// The integer path must give exactly the floating-point slope the fillers
// are defined by, for every colour difference over every span width and
// for coordinate differences over every edge height.
TEST(FixedSlope, IntegerPathMatchesTheFloatingPointFormula) {
  const auto reference = [](int32_t diff, int32_t height) {
    return static_cast<int32_t>(static_cast<double>(diff) / height * static_cast<double>(256.0f));
  };
  for (int32_t height = 1; height <= 1024; ++height) {
    for (int32_t diff = -1023; diff <= 1023; ++diff)
      ASSERT_EQ(fixed_slope(diff, height), reference(diff, height)) << diff << " / " << height;
    for (int32_t diff : {-65535, -65534, -40000, -32768, 32767, 40001, 65535})
      ASSERT_EQ(fixed_slope(diff, height), reference(diff, height)) << diff << " / " << height;
  }
  for (int32_t height : {32767, 65535})
    for (int32_t diff : {-65535, -1, 1, 255, 65535})
      ASSERT_EQ(fixed_slope(diff, height), reference(diff, height)) << diff << " / " << height;
  EXPECT_EQ(fixed_slope(10, 3), 853);
  EXPECT_EQ(fixed_slope(-10, 3), -853);
  EXPECT_EQ(fixed_slope(2000000, 3), 170666666);
  EXPECT_EQ(fixed_slope(5, 0), 0);
}

}  // namespace
