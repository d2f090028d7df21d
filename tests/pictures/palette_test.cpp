#include <gtest/gtest.h>

#include "framework/vga.h"
#include "pictures/picture_part.h"
#include "tests/framework/machine.h"

namespace {

TEST(GlowPalette, BlackRedYellowWhiteBlue) {
  fresh_machine();
  outp(vga_port_dac_write_index, 0);
  for (uint8_t c : {5, 6, 7}) outp(vga_port_dac_data, c);
  pal1();
  const struct {
    int entry;
    uint8_t r, g, b;
  } cases[] = {
      {0, 5, 6, 7},                                             // left as it was
      {1, 0, 0, 0},      {2, 2, 0, 0},      {31, 60, 0, 0},     // black to red
      {32, 63, 0, 0},    {33, 63, 2, 0},    {63, 63, 62, 0},    // red to yellow
      {64, 63, 63, 0},   {65, 63, 63, 1},   {127, 63, 63, 63},  // yellow to white
      {128, 63, 63, 63}, {129, 63, 63, 63}, {130, 62, 62, 63}, {131, 62, 62, 63},
      {254, 0, 0, 63},   {255, 0, 0, 63},  // white to blue, a step every two entries
  };
  const vga_rgb* dac = vga_dac();
  for (const auto& c : cases) {
    EXPECT_EQ(dac[c.entry].r, c.r) << "entry " << c.entry;
    EXPECT_EQ(dac[c.entry].g, c.g) << "entry " << c.entry;
    EXPECT_EQ(dac[c.entry].b, c.b) << "entry " << c.entry;
  }
}

}  // namespace
