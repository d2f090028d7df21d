#include <utility>

#include "raster/polygon.h"
#include "raster/scan_convert.h"

void fill_gpoly() {
  const auto vertex_color = [](int v, int) { return int32_t{polygon.c[v]}; };
  // A local copy: a pixel store could otherwise change the pointer.
  uint8_t* const screen_rows = tempscreen;
  scan_convert<1>(vertex_color, [screen_rows](uint32_t addr, uint16_t x1, span_values<1> v1,
                                              uint16_t x2, span_values<1> v2) {
    if (x1 == x2) return;
    // The end colours are 8-bit palette indices.
    uint8_t c1 = static_cast<uint8_t>(v1[0]);
    uint8_t c2 = static_cast<uint8_t>(v2[0]);
    if (x1 > x2) {
      std::swap(x1, x2);
      std::swap(c1, c2);
    }
    int32_t ic = c1 * 256;
    const int32_t temp = fixed_slope(c2 - c1, x2 - x1);
    uint8_t* row = screen_rows + addr;
    for (uint32_t x = x1; x <= x2; ++x) {
      const int16_t c = static_cast<int16_t>(ic >> 8);
      ic += temp;
      row[x] = static_cast<uint8_t>(c);
    }
  });
}
