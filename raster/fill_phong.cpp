#include <utility>

#include "engine3d/calc3d.h"
#include "engine3d/diffuse.h"
#include "raster/polygon.h"
#include "raster/scan_convert.h"

namespace {

// Unlike the lighting models, an unlit pixel gets palette index 0 rather
// than the bottom of its band.
uint8_t phong_color(vector_3d c, lights_type lights) {
  const float cos_n_l = diffuse_sum(c, abs_vector_3d(c), lights);
  return cos_n_l > 0 ? band_color(polygon.source_color, cos_n_l) : 0;
}

int32_t normal_component(int v, int ch) {
  const vector_3d& n = polygon.n[v];
  return ch == 0 ? n.x : ch == 1 ? n.y : n.z;
}

}  // namespace

void fill_ppoly(lights_type lights) {
  update_light_lengths(lights);
  scan_convert<3>(normal_component, [&lights](uint32_t addr, uint16_t x1, span_values<3> c1,
                                              uint16_t x2, span_values<3> c2) {
    if (x1 == x2) return;
    if (x1 > x2) {
      std::swap(x1, x2);
      std::swap(c1, c2);
    }
    const int32_t width = x2 - x1;
    const int32_t icx = fixed_slope(wrap_sub(c2[0], c1[0]), width);
    const int32_t icy = fixed_slope(wrap_sub(c2[1], c1[1]), width);
    const int32_t icz = fixed_slope(wrap_sub(c2[2], c1[2]), width);
    int32_t cx = wrap_mul(c1[0], 256), cy = wrap_mul(c1[1], 256), cz = wrap_mul(c1[2], 256);
    uint8_t* row = tempscreen + addr;
    // The step comes before each pixel: the first pixel is already one
    // step in from the span's start normal.
    for (int32_t x = x1; x <= x2; ++x) {
      cx = wrap_add(cx, icx);
      cy = wrap_add(cy, icy);
      cz = wrap_add(cz, icz);
      const vector_3d c = {cx >> 8, cy >> 8, cz >> 8};
      polygon.color = phong_color(c, lights);
      row[x] = polygon.color;
    }
  });
}
