// The Gouraud fill's walk over a triangle held against the general scan
// conversion: the same spans on the same rows, for every triangle on a
// small grid (flat tops and bottoms, shared rows, vertical and collinear
// edges, points, every vertex order) and for random ones over the whole
// window, with colours from the extremes of the fixed point.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "raster/gouraud_triangle.h"
#include "raster/scan_convert.h"

namespace {

// One row's span, its two ends in a fixed order: the walks may hand them
// over either way round, and the fill draws the same pixels for both.
using span_record = std::tuple<uint32_t, uint16_t, uint8_t, uint16_t, uint8_t>;

span_record record(uint32_t addr, uint16_t x1, uint8_t c1, uint16_t x2, uint8_t c2) {
  if (std::make_pair(x2, c2) < std::make_pair(x1, c1)) {
    std::swap(x1, x2);
    std::swap(c1, c2);
  }
  return {addr, x1, c1, x2, c2};
}

std::vector<span_record> general_spans() {
  std::vector<span_record> spans;
  scan_convert<1>(
      [](int v, int) { return int32_t{polygon.c[v]}; },
      [&](uint32_t addr, uint16_t x1, span_values<1> v1, uint16_t x2, span_values<1> v2) {
        spans.push_back(
            record(addr, x1, static_cast<uint8_t>(v1[0]), x2, static_cast<uint8_t>(v2[0])));
      });
  return spans;
}

std::vector<span_record> triangle_spans() {
  std::vector<span_record> spans;
  std::vector<uint8_t> screen(64000);
  scan_gouraud_triangle(
      screen.data(), [&](uint8_t* row, uint16_t x1, uint8_t c1, uint16_t x2, uint8_t c2) {
        spans.push_back(record(static_cast<uint32_t>(row - screen.data()), x1, c1, x2, c2));
      });
  return spans;
}

void load(const int (&xy)[3][2], const uint8_t (&colours)[3]) {
  for (int i = 0; i < 3; ++i) {
    polygon.x[i] = static_cast<int16_t>(xy[i][0]);
    polygon.y[i] = static_cast<int16_t>(xy[i][1]);
    polygon.c[i] = colours[i];
  }
  polygon.vertices = 3;
}

TEST(GouraudTriangle, SameSpansAsTheGeneralWalkOnAGrid) {
  const uint8_t colour_sets[][3] = {{0, 255, 128}, {255, 0, 0}, {7, 7, 7}, {1, 0, 254}};
  constexpr int side = 5;
  for (int a = 0; a < side * side; ++a)
    for (int b = 0; b < side * side; ++b)
      for (int c = 0; c < side * side; ++c)
        for (const auto& colours : colour_sets) {
          const int xy[3][2] = {{a % side, a / side}, {b % side, b / side}, {c % side, c / side}};
          load(xy, colours);
          ASSERT_EQ(triangle_spans(), general_spans())
              << "(" << xy[0][0] << "," << xy[0][1] << ") (" << xy[1][0] << "," << xy[1][1] << ") ("
              << xy[2][0] << "," << xy[2][1] << ") colours " << int(colours[0]) << " "
              << int(colours[1]) << " " << int(colours[2]);
        }
}

TEST(GouraudTriangle, SameSpansAsTheGeneralWalkOverTheWindow) {
  std::mt19937 rng(1994);
  const auto uniform = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
  };
  const auto colour = [&] {
    const int pick = uniform(0, 3);
    return static_cast<uint8_t>(pick == 0 ? 0 : pick == 1 ? 255 : uniform(0, 255));
  };
  long rows = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    // Every fourth triangle small, the rest anywhere in the window.
    const int w = trial % 4 == 0 ? 12 : 319, h = trial % 4 == 0 ? 12 : 199;
    const int x0 = uniform(0, 319 - w), y0 = uniform(0, 199 - h);
    int xy[3][2];
    for (auto& p : xy) p[0] = x0 + uniform(0, w), p[1] = y0 + uniform(0, h);
    load(xy, {colour(), colour(), colour()});
    const std::vector<span_record> spans = triangle_spans();
    ASSERT_EQ(spans, general_spans()) << "trial " << trial;
    rows += static_cast<long>(spans.size());
  }
  // Triangles that drew no rows would agree on every trial.
  EXPECT_GT(rows, 20000L * 30);
}

}  // namespace
