#include <gtest/gtest.h>

#include "host/window/window_shape.h"

namespace {

// The window on a screen of a given usable size: the largest whole
// multiple of 320x240 inside 80% of it each way, never below 320x240.
TEST(WindowShape, LargestWholeMultipleInFourFifthsOfTheScreen) {
  const struct {
    int screen_w, screen_h, w, h;
  } cases[] = {
      {1920, 1080, 960, 720},    // 1536x864: 4 across, but only 3 down
      {1920, 1200, 1280, 960},   // 1536x960: 4 down exactly
      {1920, 1199, 960, 720},    // 959.2 down: not quite 4
      {2560, 1440, 1280, 960},   // 2048x1152: 4
      {3840, 2160, 2240, 1680},  // 3072x1728: 7 down (8 needs 1920)
      {1280, 1024, 960, 720},    // 1024x819: 3
      {800, 600, 640, 480},      // the tests' Xvfb: 640x480, 2
      {400, 300, 320, 240},      // exactly 1
      {640, 480, 320, 240},      // 512x384: 1
      {300, 200, 320, 240},      // smaller than the least window: the least
      {0, 0, 320, 240},          // no bounds known
      {1366, 705, 640, 480},     // a laptop with a panel: 564 down, 2
  };
  for (const auto& c : cases) {
    const pixel_rect r = window_size_for(c.screen_w, c.screen_h);
    EXPECT_EQ(r.w, c.w) << c.screen_w << "x" << c.screen_h;
    EXPECT_EQ(r.h, c.h) << c.screen_w << "x" << c.screen_h;
  }
}

}  // namespace
