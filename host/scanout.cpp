#include "host/scanout.h"

#include <cstring>

#include "framework/vga.h"

void scanout_indexed(uint8_t* pixels, uint8_t* palette) {
  if (vga_mode() != vga_mode_320x200) {
    std::memset(pixels, 0, vga_bytes);
    std::memset(palette, 0, 768);
    return;
  }
  std::memcpy(pixels, vga_memory(), vga_bytes);
  const vga_rgb* dac = vga_dac();
  for (int i = 0; i < 256; ++i) {
    palette[3 * i] = expand6(dac[i].r);
    palette[3 * i + 1] = expand6(dac[i].g);
    palette[3 * i + 2] = expand6(dac[i].b);
  }
}
