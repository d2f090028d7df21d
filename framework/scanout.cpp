/*
 * Turns the emulated display's mode, colour table and memory into a palette and indexed pixels,
 * reading the mode once so both agree.
 */
#include "framework/scanout.h"

#include <cstring>

void scanout_palette(int mode, const vga_rgb* dac, uint8_t* palette) {
  if (mode != vga_mode_320x200) {
    std::memset(palette, 0, 768);
    return;
  }
  // Entry 2 fills bytes 6 to 8.
  for (int i = 0; i < 256; ++i) {
    palette[3 * i] = expand6(dac[i].r);
    palette[3 * i + 1] = expand6(dac[i].g);
    palette[3 * i + 2] = expand6(dac[i].b);
  }
}

void scanout_indexed(uint8_t* pixels, uint8_t* palette) {
  const int mode = vga_mode();
  scanout_palette(mode, vga_dac(), palette);
  if (mode == vga_mode_320x200) {
    std::memcpy(pixels, vga_memory(), vga_bytes);
  } else {
    std::memset(pixels, 0, vga_bytes);
  }
}
