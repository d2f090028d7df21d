#include <string>

#include "tests/raster/guarded_screen.h"

namespace {

using GouraudFill = GuardedScreen;

// Colour 255 is the background: no vertex colour below reaches it.
constexpr uint8_t background_colour = 255;

struct gouraud_case {
  const char* name;
  std::vector<std::pair<int16_t, int16_t>> outline;
  std::vector<uint8_t> colors;
  int width;  // columns 0..width of each row are compared
  std::vector<std::string> rows;
};

std::string ramp(int from, int step, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    if (i) s += ' ';
    s += std::to_string(from + i * step);
  }
  return s;
}

TEST_F(GouraudFill, Examples) {
  std::vector<std::string> fan = {". . . . . . . . ."};
  for (int y = 1; y <= 8; ++y) {
    std::string r = ramp(4 * y, 4, y + 1);
    for (int x = y + 1; x <= 8; ++x) r += " .";
    fan.push_back(r);
  }
  std::vector<std::string> bands;
  for (int y = 0; y <= 10; ++y) {
    const int reach = y <= 5 ? 2 * y : 20 - 2 * y;
    std::string r;
    for (int x = 0; x <= 10; ++x) {
      if (x) r += ' ';
      r += x <= reach && reach > 0 ? std::to_string(10 * y) : ".";
    }
    bands.push_back(r);
  }
  const gouraud_case cases[] = {
      {"rising rectangle",
       {{0, 0}, {10, 0}, {10, 4}, {0, 4}},
       {0, 100, 100, 0},
       10,
       std::vector<std::string>(5, ramp(0, 10, 11))},
      {"falling rectangle",
       {{0, 0}, {10, 0}, {10, 4}, {0, 4}},
       {100, 0, 0, 100},
       10,
       std::vector<std::string>(5, ramp(100, -10, 11))},
      {"rising rectangle, other winding",
       {{0, 4}, {10, 4}, {10, 0}, {0, 0}},
       {0, 100, 100, 0},
       10,
       std::vector<std::string>(5, ramp(0, 10, 11))},
      // Step trunc(853.33) = 853: the last pixel falls one short.
      {"short rising span",
       {{0, 0}, {3, 0}, {3, 1}, {0, 1}},
       {0, 10, 10, 0},
       3,
       {"0 3 6 9", "0 3 6 9"}},
      {"short falling span",
       {{0, 0}, {3, 0}, {3, 1}, {0, 1}},
       {10, 0, 0, 10},
       3,
       {"10 6 3 0", "10 6 3 0"}},
      {"fan", {{0, 0}, {8, 8}, {0, 8}}, {0, 64, 32}, 8, fan},
      {"single-colour rows", {{0, 0}, {10, 5}, {0, 10}}, {0, 50, 100}, 10, bands},
      {"vertical line", {{3, 0}, {3, 5}}, {0, 200}, 5, std::vector<std::string>(6, ". . . . . .")},
  };
  for (const auto& c : cases) {
    clear(background_colour);
    for (size_t i = 0; i < c.outline.size(); ++i) {
      polygon.x[i] = c.outline[i].first;
      polygon.y[i] = c.outline[i].second;
      polygon.c[i] = c.colors[i];
    }
    polygon.vertices = static_cast<uint8_t>(c.outline.size());
    fill_gpoly();
    for (size_t y = 0; y < c.rows.size(); ++y)
      EXPECT_EQ(row(static_cast<int>(y), 0, c.width, background_colour), c.rows[y])
          << c.name << ", row " << y;
    EXPECT_EQ(row(static_cast<int>(c.rows.size()), 0, c.width, background_colour),
              row(199, 0, c.width, background_colour))
        << c.name << ": nothing below";
  }
}

TEST_F(GouraudFill, FlatColourSpanOverManyPixelsKeepsTheStartColour) {
  clear(background_colour);
  load({{0, 0}, {300, 0}, {300, 1}, {0, 1}});
  polygon.c[0] = 40, polygon.c[1] = 41, polygon.c[2] = 41, polygon.c[3] = 40;
  fill_gpoly();
  for (int x = 0; x <= 300; ++x) ASSERT_EQ(pixel(x, 0), 40) << x;
}

}  // namespace
