#include <cstring>

#include "raster/polygon.h"
#include "raster/scan_convert.h"

void fill_fpoly() {
  const auto no_channel = [](int, int) { return int32_t{0}; };
  scan_convert<0>(no_channel,
                  [](uint32_t addr, uint16_t x1, span_values<0>, uint16_t x2, span_values<0>) {
                    if (x2 > x1)
                      std::memset(tempscreen + addr + x1, polygon.color, x2 - x1 + 1u);
                    else if (x2 < x1)
                      std::memset(tempscreen + addr + x2, polygon.color, x1 - x2 + 1u);
                  });
}
