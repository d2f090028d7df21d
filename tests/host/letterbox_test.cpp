#include <gtest/gtest.h>

#include "host/window/letterbox.h"

namespace {

struct letterbox_case {
  int w, h;
  pixel_rect want;
};

// Wider windows get bars left and right, taller ones above and below; the
// sides round down and the odd pixel of a bar goes right or below.
const letterbox_case cases[] = {
    {640, 480, {0, 0, 640, 480}},   // 4:3 exactly: no bars
    {320, 200, {27, 0, 266, 200}},  // the picture's own size is wider than 4:3
    {960, 720, {0, 0, 960, 720}},   // the window's first size
    {1920, 1080, {240, 0, 1440, 1080}},
    {1080, 1920, {0, 555, 1080, 810}},
    {1024, 769, {0, 0, 1024, 768}},  // one row over: the bar below is that row
    {1025, 768, {0, 0, 1024, 768}},  // one column over
    {321, 240, {0, 0, 320, 240}},
    {3, 1, {1, 0, 1, 1}},
    {4, 3, {0, 0, 4, 3}},
    {1, 1, {0, 0, 1, 0}},  // too small: empty
    {0, 0, {0, 0, 0, 0}},
    {0, 100, {0, 50, 0, 0}},
    {100, 0, {50, 0, 0, 0}},
};

TEST(Letterbox, TheLargestCentred4By3Rectangle) {
  for (const letterbox_case& c : cases) {
    const pixel_rect r = letterbox(c.w, c.h);
    EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.w, c.want.w) << c.w << "x" << c.h;
    EXPECT_EQ(r.h, c.want.h) << c.w << "x" << c.h;
  }
}

}  // namespace
