#include "raster/gouraud_span.h"
#include "raster/polygon.h"
#include "raster/scan_convert.h"

void fill_gpoly() {
  const auto vertex_color = [](int v, int) { return int32_t{polygon.c[v]}; };
  // A local copy: a pixel store could otherwise change the pointer.
  uint8_t* const screen_rows = tempscreen;
  scan_convert<1>(vertex_color, [screen_rows](uint32_t addr, uint16_t x1, span_values<1> v1,
                                              uint16_t x2, span_values<1> v2) {
    // The end colours are 8-bit palette indices.
    gouraud_span(screen_rows + addr, x1, static_cast<uint8_t>(v1[0]), x2,
                 static_cast<uint8_t>(v2[0]));
  });
}
