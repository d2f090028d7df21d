#include <algorithm>
#include <array>

#include "tests/raster/guarded_screen.h"
#include "tests/support/scoped_global.h"

namespace {

using FlatFill = GuardedScreen;

struct run_case {
  const char* name;
  std::vector<std::pair<int16_t, int16_t>> outline;
  // Expected [first, last] for rows 0.. ; {-1, -1} for an empty row.
  std::vector<std::pair<int, int>> rows;
};

TEST_F(FlatFill, Examples) {
  std::vector<std::pair<int, int>> tri, flat_top, square(11, {0, 10});
  tri.push_back({-1, -1});
  for (int y = 1; y <= 10; ++y) tri.push_back({0, y});
  flat_top = {{0, 10}, {0, 9}, {1, 9}, {1, 8}, {2, 8},  {2, 7},
              {3, 7},  {3, 6}, {4, 6}, {4, 5}, {-1, -1}};
  const run_case cases[] = {
      {"right triangle", {{0, 0}, {10, 10}, {0, 10}}, tri},
      {"right triangle, other winding", {{0, 10}, {10, 10}, {0, 0}}, tri},
      {"flat top", {{0, 0}, {10, 0}, {5, 10}}, flat_top},
      {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, square},
      {"square, other winding", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, square},
      {"square from another start", {{10, 10}, {0, 10}, {0, 0}, {10, 0}}, square},
      {"one row", {{0, 3}, {10, 3}, {5, 3}}, {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}},
      {"vertical line", {{4, 0}, {4, 9}}, std::vector<std::pair<int, int>>(10, {-1, -1})},
      {"point", {{4, 4}}, std::vector<std::pair<int, int>>(5, {-1, -1})},
  };
  for (const auto& c : cases) {
    clear(0);
    int i = 0;
    for (auto [x, y] : c.outline) {
      polygon.x[i] = x;
      polygon.y[i] = y;
      ++i;
    }
    polygon.vertices = static_cast<uint8_t>(i);
    polygon.color = 9;
    fill_fpoly();
    size_t want_pixels = 0;
    for (size_t y = 0; y < c.rows.size(); ++y) {
      EXPECT_EQ(run(static_cast<int>(y)), c.rows[y]) << c.name << ", row " << y;
      if (c.rows[y].first >= 0) want_pixels += c.rows[y].second - c.rows[y].first + 1;
    }
    EXPECT_EQ(covered(), want_pixels) << c.name;
  }
  // The first triangle: 65 pixels, all of the polygon's colour.
  clear(0);
  load({{0, 0}, {10, 10}, {0, 10}});
  polygon.color = 9;
  fill_fpoly();
  EXPECT_EQ(covered(), 65u);
  EXPECT_EQ(std::count(memory.begin(), memory.end(), 9), 65);
}

TEST_F(FlatFill, TopVertexIsTheLowestNumberedOfSmallestY) {
  // Both windings and every start give the same pixels when two vertices
  // share the top row.
  const std::array<std::pair<int16_t, int16_t>, 4> quad = {{{20, 5}, {60, 5}, {70, 40}, {10, 30}}};
  std::vector<uint8_t> first;
  for (int start = 0; start < 4; ++start) {
    for (int dir : {1, -1}) {
      clear(0);
      for (int i = 0; i < 4; ++i) {
        const auto& v = quad[(start + dir * i + 8) % 4];
        polygon.x[i] = v.first;
        polygon.y[i] = v.second;
      }
      polygon.vertices = 4;
      polygon.color = 1;
      fill_fpoly();
      std::vector<uint8_t> now(memory.begin(), memory.end());
      if (first.empty()) first = now;
      EXPECT_EQ(now, first) << "start " << start << " dir " << dir;
    }
  }
}

TEST_F(FlatFill, WritesOnlyTempscreen) {
  std::vector<uint8_t> display(64000, 0);
  const scoped_global<uint8_t*> shown_from{screen, display.data()};
  load({{0, 0}, {319, 0}, {319, 199}, {0, 199}});
  polygon.color = 7;
  fill_fpoly();
  EXPECT_EQ(std::count(display.begin(), display.end(), 0), 64000);
  EXPECT_EQ(covered(), 64000u);
  EXPECT_TRUE(guards_intact());
}

}  // namespace
