#include "host/gentle.h"

#include "framework/vga.h"

namespace {

bool white(const uint8_t* colour) {
  return colour[0] == 255 && colour[1] == 255 && colour[2] == 255;
}

}  // namespace

bool gentle_soften(const uint8_t* pixels, uint8_t* palette) {
  // Any other frame has a pixel that is not white within its first few.
  for (int i = 0; i < vga_bytes; ++i)
    if (!white(palette + 3 * pixels[i])) return false;
  for (int i = 0; i < 256; ++i)
    if (white(palette + 3 * i))
      palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = gentle_white;
  return true;
}
