#include "tools/images/part_screens.hpp"
#include "tools/images/generators.hpp"

#include "framework/vga.h"
#include "pictures/picture_part.h"
#include "tunnel/colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

std::array<int, 3> rgb(const images::Rgb8& c) { return {c.r, c.g, c.b}; }

struct Entry {
  int entry;
  std::array<int, 3> want;
};

TEST(PartScreens, TheTunnelScreenInTheDisplaysColours) {
  const auto tunnel = images::make_tunnel_pictures();
  const images::PartScreen screen = images::tunnel_screen(tunnel[0], tunnel[1]);
  // The texture's first colour (10, 16, 44) dimmed to (1, 2, 8); its
  // credit copy (107, 110, 124) dimmed to (21, 22, 20); the panel's grey
  // ramp 0, 33 and 63. Each widened from 6 to 8 bits as the display does
  // it (33 is 134, not 133). Entries the tunnel leaves alone stay black.
  const Entry cases[] = {
      {0, {4, 8, 32}},        {128, {85, 89, 81}}, {108, {0, 0, 0}}, {116, {134, 134, 134}},
      {123, {255, 255, 255}}, {107, {0, 0, 0}},    {127, {0, 0, 0}}, {255, {0, 0, 0}},
  };
  for (const Entry& c : cases)
    EXPECT_EQ(rgb(screen.palette[c.entry]), c.want) << "entry " << c.entry;

  // The panel in the right-hand 64 columns, drawn with the panel's entries.
  const images::IndexedImage& side = tunnel[1].image;
  for (int y = 0; y < vga_height; ++y)
    for (int x = 0; x < vga_width; ++x) {
      const int want =
          x < 256 ? 0 : side.pixels[static_cast<std::size_t>(y) * 64 + x - 256] + panel_first;
      ASSERT_EQ(screen.pixels[static_cast<std::size_t>(y) * vga_width + x], want) << x << "," << y;
    }
}

TEST(PartScreens, TheGlowShowsOnlyTheDrawnRowsInTheFireColours) {
  const images::PartScreen screen = images::glow_screen(images::make_glow_mask().image, 200);
  EXPECT_TRUE(std::all_of(screen.pixels.begin() + bytestocopy, screen.pixels.end(),
                          [](int v) { return v == 0; }));
  EXPECT_GT(std::count_if(screen.pixels.begin(), screen.pixels.end(), [](int v) { return v != 0; }),
            vga_width * shown_rows / 6);
  // Black through red, yellow and white to blue.
  const Entry cases[] = {{0, {0, 0, 0}},      {16, {121, 0, 0}},      {32, {255, 0, 0}},
                         {64, {255, 255, 0}}, {126, {255, 255, 251}}, {128, {255, 255, 255}},
                         {255, {0, 0, 255}}};
  for (const Entry& c : cases)
    EXPECT_EQ(rgb(screen.palette[c.entry]), c.want) << "entry " << c.entry;
}

}  // namespace
