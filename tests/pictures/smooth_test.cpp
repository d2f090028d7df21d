#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/vga.h"
#include "pictures/smooth.h"
#include "tests/pictures/glow_reference.h"

namespace {

TEST(Smoothing, MatchesTheRuleOnAnyHeat) {
  // Full-range heat (sums up to 2040), small heat (0-3 and 0-7), all 255,
  // and all 1 and all 2, whose sums are 8 and 16: the edges of giving 0.
  const std::vector<std::vector<uint8_t>> images = {noise(1, 24),
                                                    noise(2, 30),
                                                    noise(3, 29),
                                                    std::vector<uint8_t>(vga_bytes, 255),
                                                    std::vector<uint8_t>(vga_bytes, 1),
                                                    std::vector<uint8_t>(vga_bytes, 2)};
  for (size_t k = 0; k < images.size(); ++k) {
    std::vector<uint8_t> heat = images[k], want = images[k];
    heat.resize(65000);
    smooth_heat(heat.data());
    reference_glow::smooth_image(want.data());
    EXPECT_EQ(std::vector<uint8_t>(heat.begin(), heat.begin() + vga_bytes), want) << "image " << k;
  }
}

}  // namespace
