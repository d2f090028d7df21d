// The blend of two (and three) scan-outs into RGB, against values worked
// out by hand.
#include "host/frame_blend.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

struct frame {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(vga_bytes, 0);
  std::array<uint8_t, 768> palette{};
  void colour(int index, uint8_t r, uint8_t g, uint8_t b) {
    palette[3 * index] = r;
    palette[3 * index + 1] = g;
    palette[3 * index + 2] = b;
  }
};

std::array<uint8_t, 3> pixel_at(const std::vector<uint8_t>& rgb, int x, int y) {
  const size_t at = 3 * (static_cast<size_t>(y) * vga_width + x);
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

// Frame a: index 0 black, 1 white, 2 pure red; frame b: its own palette,
// where index 1 is blue and index 0 grey 100. Pixel (0,0) is 0 in both,
// (319,0) white in a over blue in b, (5,199) red in a over grey in b.
TEST(FrameBlend, TwoFramesByHand) {
  frame a, b;
  a.colour(1, 255, 255, 255);
  a.colour(2, 255, 0, 0);
  b.colour(0, 100, 100, 100);
  b.colour(1, 0, 0, 255);
  a.pixels[319] = 1;
  b.pixels[319] = 1;
  a.pixels[199 * vga_width + 5] = 2;
  struct row {
    uint32_t weight_a;
    std::array<uint8_t, 3> origin, white_blue, red_grey;
  };
  // 56104 (0.856): origin 0 * 0.856 + 100 * 0.144 = 14.39 -> 14;
  // white/blue: 255 * 0.856 = 218.30 -> 218, blue 255; red/grey: 218.30 +
  // 14.39 = 232.69 -> 233, 14.39 -> 14. Half of 65536: 127.5 rounds up to
  // 128, 50 stays 50; 255 and 100 with the weight 1 on a.
  const std::vector<row> table = {
      {56104, {14, 14, 14}, {218, 218, 255}, {233, 14, 14}},
      {32768, {50, 50, 50}, {128, 128, 255}, {178, 50, 50}},
      {65536, {0, 0, 0}, {255, 255, 255}, {255, 0, 0}},
      {0, {100, 100, 100}, {0, 0, 255}, {100, 100, 100}},
      {1, {100, 100, 100}, {0, 0, 255}, {100, 100, 100}},
  };
  for (const row& r : table) {
    const blend_source s[2] = {{a.pixels.data(), a.palette.data(), r.weight_a},
                               {b.pixels.data(), b.palette.data(), 65536 - r.weight_a}};
    std::vector<uint8_t> rgb(vga_bytes * 3, 7);
    frame_blend(s, 2, rgb.data());
    EXPECT_EQ(pixel_at(rgb, 0, 0), r.origin) << r.weight_a;
    EXPECT_EQ(pixel_at(rgb, 319, 0), r.white_blue) << r.weight_a;
    EXPECT_EQ(pixel_at(rgb, 5, 199), r.red_grey) << r.weight_a;
    // Every other pixel is index 0 in both, as the origin.
    EXPECT_EQ(pixel_at(rgb, 160, 100), r.origin) << r.weight_a;
    EXPECT_EQ(pixel_at(rgb, 319, 199), r.origin) << r.weight_a;
  }
}

// Three scan-outs as a 60 Hz refresh sometimes covers: 8947, 56104, 485
// of white 255, black and grey 200: 255 * 0.13652 + 200 * 0.00740 = 36.29
// -> 36.
TEST(FrameBlend, ThreeFrames) {
  frame white, black, grey;
  white.colour(0, 255, 255, 255);
  grey.colour(0, 200, 200, 200);
  const blend_source s[3] = {{white.pixels.data(), white.palette.data(), 8947},
                             {black.pixels.data(), black.palette.data(), 56104},
                             {grey.pixels.data(), grey.palette.data(), 485}};
  std::vector<uint8_t> rgb(vga_bytes * 3);
  frame_blend(s, 3, rgb.data());
  EXPECT_EQ(rgb, std::vector<uint8_t>(vga_bytes * 3, 36));
}

// The packed mix of a part of the picture: the same channels as the RGB
// mix, in each layout's places, for SSE2 and the portable path alike, and
// the pixels outside the part untouched. Three scan-outs of many colours
// (every index, each palette its own), weights as a 60 Hz refresh has.
TEST(FrameBlend, PackedIsTheRgbMix) {
  frame f[3];
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < 768; ++i) f[k].palette[i] = static_cast<uint8_t>(i * (7 + 2 * k) + k * 91);
    for (int i = 0; i < vga_bytes; ++i)
      f[k].pixels[i] = static_cast<uint8_t>(i * (k + 3) + i / 320);
  }
  const blend_source s[3] = {{f[0].pixels.data(), f[0].palette.data(), 8947},
                             {f[1].pixels.data(), f[1].palette.data(), 56104},
                             {f[2].pixels.data(), f[2].palette.data(), 485}};
  std::vector<uint8_t> rgb(vga_bytes * 3);
  frame_blend(s, 3, rgb.data());
  const pixel_layout layouts[] = {{16, 8, 0, 0xFF000000u}, {0, 8, 16, 0}, {24, 16, 8, 0xFFu}};
  for (const pixel_layout& l : layouts)
    for (const auto make : {frame_blend_packed, frame_blend_packed_portable}) {
      std::vector<uint32_t> out(vga_bytes, 0x12345678u);
      // An odd width, so the SSE2 path ends on single pixels.
      make(s, 3, l, 3, 5, 301, 190, out.data());
      for (int y = 0; y < vga_height; ++y)
        for (int x = 0; x < vga_width; ++x) {
          const uint8_t* c = rgb.data() + 3 * (y * vga_width + x);
          const bool inside = x >= 3 && x < 304 && y >= 5 && y < 195;
          const uint32_t want = inside ? (l.always | static_cast<uint32_t>(c[0]) << l.red_shift |
                                          static_cast<uint32_t>(c[1]) << l.green_shift |
                                          static_cast<uint32_t>(c[2]) << l.blue_shift)
                                       : 0x12345678u;
          ASSERT_EQ(out[y * vga_width + x], want) << x << "," << y << " red at " << l.red_shift;
        }
    }
}

}  // namespace
