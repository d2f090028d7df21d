#pragma once
// The glow written straight from its rule, pixel by pixel and with its own
// copy of the generator, to check the part's faster code against.

#include <cstdint>
#include <vector>

#include "framework/vga.h"

// A screen of bytes from a 32-bit generator of the test's own (xorshift).
inline std::vector<uint8_t> noise(uint32_t seed, int shift) {
  std::vector<uint8_t> v(vga_bytes);
  for (uint8_t& b : v) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    b = static_cast<uint8_t>(seed >> shift);
  }
  return v;
}

struct reference_glow {
  uint32_t state = 20;
  std::vector<uint8_t> heat = std::vector<uint8_t>(vga_bytes, 0);

  void feed(const uint8_t* picture) {
    for (int i = 0; i < vga_bytes; ++i) {
      if (picture[i] == 0) continue;
      state = state * 1103515245u + 12345u;
      const int value = static_cast<int>((state >> 16) & 0x7FFF);
      heat[i] = static_cast<uint8_t>((heat[i] + value % 8) % 256);
    }
  }

  void smooth() { smooth_image(heat.data()); }

  static void smooth_image(uint8_t* image) {
    for (int y = 1; y <= 198; ++y)
      for (int x = 1; x <= 316; ++x) {
        int s = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (dy != 0 || dx != 0) s += image[(y + dy) * 320 + x + dx];
        int v = s / 8;
        if (v != 0) v -= 1;
        image[y * 320 + x] = static_cast<uint8_t>(v);
      }
  }

  void frame(const uint8_t* picture) {
    feed(picture);
    smooth();
  }
};
