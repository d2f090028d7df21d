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

void scanout_rgb(uint32_t* out) {
  if (vga_mode() != vga_mode_320x200) {
    std::memset(out, 0, vga_bytes * sizeof *out);
    return;
  }
  uint32_t lut[256];
  const vga_rgb* dac = vga_dac();
  for (int i = 0; i < 256; ++i)
    lut[i] = 0xFF000000u | uint32_t(expand6(dac[i].r)) << 16 | uint32_t(expand6(dac[i].g)) << 8 |
             expand6(dac[i].b);
  const uint8_t* vram = vga_memory();
  for (int i = 0; i < vga_bytes; ++i) out[i] = lut[vram[i]];
}
