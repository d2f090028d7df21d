#include "host/frame_blend.h"

void frame_blend(const blend_source* sources, int count, uint8_t* rgb) {
  constexpr int row_bytes = vga_width * 3;
  uint32_t sum[row_bytes];
  for (int y = 0; y < vga_height; ++y) {
    for (uint32_t& s : sum) s = 32768;
    for (int i = 0; i < count; ++i) {
      const uint8_t* row = sources[i].pixels + y * vga_width;
      const uint8_t* palette = sources[i].palette;
      const uint32_t w = sources[i].weight;
      for (int x = 0; x < vga_width; ++x) {
        const uint8_t* c = palette + 3 * row[x];
        sum[3 * x] += w * c[0];
        sum[3 * x + 1] += w * c[1];
        sum[3 * x + 2] += w * c[2];
      }
    }
    uint8_t* out = rgb + y * row_bytes;
    for (int b = 0; b < row_bytes; ++b) out[b] = static_cast<uint8_t>(sum[b] >> 16);
  }
}
