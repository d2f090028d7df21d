#include "host/window/changed_area.h"

#include <cstring>

pixel_rect changed_area(const display_state& was, const display_state& now) {
  if (now.mode != was.mode || std::memcmp(now.dac, was.dac, 256 * sizeof(vga_rgb)) != 0)
    return {0, 0, vga_width, vga_height};
  return changed_pixels(was.pixels, now.pixels);
}

pixel_rect changed_pixels(const uint8_t* was, const uint8_t* now) {
  int top = vga_height, bottom = -1, left = vga_width, right = -1;
  for (int y = 0; y < vga_height; ++y) {
    const uint8_t* a = was + y * vga_width;
    const uint8_t* b = now + y * vga_width;
    if (std::memcmp(a, b, vga_width) == 0) continue;
    if (top == vga_height) top = y;
    bottom = y;
    // The row differs, so both scans stop inside it.
    int l = 0, r = vga_width - 1;
    while (a[l] == b[l]) ++l;
    while (a[r] == b[r]) --r;
    if (l < left) left = l;
    if (r > right) right = r;
  }
  if (bottom < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}
