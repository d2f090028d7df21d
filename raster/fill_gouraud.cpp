#include "raster/gouraud_span.h"
#include "raster/gouraud_triangle.h"
#include "raster/polygon.h"
#include "raster/scan_convert.h"

void fill_gpoly() {
  // A local copy: a pixel store could otherwise change the pointer.
  uint8_t* const screen_rows = tempscreen;
  if (polygon.vertices == 3) {
    scan_gouraud_triangle(screen_rows, [](uint8_t* row, uint16_t x1, uint8_t c1, uint16_t x2,
                                          uint8_t c2) { gouraud_span(row, x1, c1, x2, c2); });
    return;
  }
  const auto vertex_color = [](int v, int) { return int32_t{polygon.c[v]}; };
  scan_convert<1>(vertex_color, [screen_rows](uint32_t addr, uint16_t x1, span_values<1> v1,
                                              uint16_t x2, span_values<1> v2) {
    // The end colours are 8-bit palette indices.
    gouraud_span(screen_rows + addr, x1, static_cast<uint8_t>(v1[0]), x2,
                 static_cast<uint8_t>(v2[0]));
  });
}
