#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine3d/screen.h"
#include "raster/clip.h"
#include "raster/polygon.h"
#include "tests/support/scoped_global.h"

namespace {

using outline = std::vector<std::pair<int16_t, int16_t>>;

void load(const outline& o) {
  for (size_t i = 0; i < o.size(); ++i) {
    polygon.x[i] = o[i].first;
    polygon.y[i] = o[i].second;
  }
  polygon.vertices = static_cast<uint8_t>(o.size());
}

outline current() {
  outline o;
  for (int i = 0; i < polygon.vertices; ++i) o.push_back({polygon.x[i], polygon.y[i]});
  return o;
}

TEST(Clip, Outlines) {
  const struct {
    const char* name;
    outline in, out;
  } cases[] = {
      {"inside", {{10, 10}, {300, 20}, {50, 190}}, {{10, 10}, {300, 20}, {50, 190}}},
      {"touching the corners", {{0, 0}, {319, 199}, {0, 199}}, {{0, 0}, {319, 199}, {0, 199}}},
      {"all left", {{-30, 10}, {-5, 50}, {-1, 90}}, {}},
      {"all below", {{10, 200}, {50, 300}, {300, 250}}, {}},
      {"left corner cut", {{-10, 0}, {10, 0}, {10, 20}}, {{0, 10}, {0, 0}, {10, 0}, {10, 20}}},
      // Left stage leaves (0,-5) (5,-10) (0,-12); the top stage keeps nothing.
      {"outside without a common side", {{-10, 5}, {5, -10}, {-20, -20}}, {}},
      // The left crossing's exact y is -2.75, stored as -2 (floor would
      // give -3 and a top crossing at x = 5), then cut by the top stage.
      {"negative crossing", {{-4, -5}, {12, 4}, {-4, 4}}, {{0, 0}, {4, 0}, {12, 4}, {0, 4}}},
      {"right and bottom",
       {{300, 150}, {400, 150}, {300, 250}},
       {{300, 199}, {300, 150}, {319, 150}, {319, 199}}},
      {"larger than the window",
       {{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}},
       {{0, 199}, {0, 0}, {319, 0}, {319, 199}}},
  };
  for (const auto& c : cases) {
    load(c.in);
    polygon.color = 77;
    clip_fpoly();
    EXPECT_EQ(current(), c.out) << c.name;
    EXPECT_EQ(polygon.color, 77) << c.name;
  }
}

TEST(Clip, FastPathsLeaveTheRecordAlone) {
  load({{10, 10}, {300, 20}, {50, 190}});
  polygon.c[0] = 1, polygon.c[1] = 2, polygon.c[2] = 3;
  polygon.x[3] = 999;
  clip_gpoly();
  EXPECT_EQ(polygon.vertices, 3);
  EXPECT_EQ(polygon.c[2], 3);
  EXPECT_EQ(polygon.x[3], 999);

  load({{-30, 10}, {-5, 50}, {-1, 90}});
  clip_ppoly();
  EXPECT_EQ(polygon.vertices, 0);
  EXPECT_EQ(polygon.x[0], -30);
}

TEST(Clip, GouraudCarriesColours) {
  load({{-10, 0}, {20, 0}, {20, 10}});
  polygon.c[0] = 0, polygon.c[1] = 100, polygon.c[2] = 100;
  clip_gpoly();
  ASSERT_EQ(current(), (outline{{0, 3}, {0, 0}, {20, 0}, {20, 10}}));
  // 0 + 100 * 10 / 30 = 33.3 on the edge from (-10,0) to (20,0); the
  // closing edge, measured from (20,10) c 100, gives 100 - 66.7 = 33.3.
  EXPECT_EQ(polygon.c[0], 33);
  EXPECT_EQ(polygon.c[1], 33);
  EXPECT_EQ(polygon.c[2], 100);
  EXPECT_EQ(polygon.c[3], 100);
}

TEST(Clip, PhongCarriesNormalsAndSourceColour) {
  load({{-10, 0}, {20, 0}, {20, 10}});
  polygon.n[0] = {0, 0, -1024};
  polygon.n[1] = {1024, 30, 1024};
  polygon.n[2] = {1024, 30, 1024};
  polygon.source_color = 192;
  clip_ppoly();
  ASSERT_EQ(polygon.vertices, 4);
  // t = 1/3 along the bottom edge: -1024 + 2048 / 3 = -341.3 -> -341.
  EXPECT_EQ(polygon.n[1].x, 341);
  EXPECT_EQ(polygon.n[1].y, 10);
  EXPECT_EQ(polygon.n[1].z, -341);
  EXPECT_EQ(polygon.n[2].z, 1024);
  EXPECT_EQ(polygon.source_color, 192);
}

TEST(Clip, FollowsTheWindow) {
  const scoped_global<graphstruct> kept_window{graph};
  graph.minx = 100, graph.maxx = 200, graph.miny = 50, graph.maxy = 60;
  load({{90, 55}, {210, 55}, {150, 70}});
  clip_fpoly();
  EXPECT_EQ(current(), (outline{{111, 60}, {100, 57}, {100, 55}, {200, 55}, {200, 57}, {188, 60}}));
}

}  // namespace
