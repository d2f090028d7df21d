// Diffuse light sum shared by the lighting models and the Phong fill. The
// sum and the colour are defined here so that the per-vertex, per-corner
// and per-pixel loops can inline them.
#pragma once

#include "engine3d/calc3d.h"
#include "engine3d/palette_scale.h"
#include "engine3d/records3d.h"

// Stores the length of every light direction in use into its abs_vector.
void update_light_lengths(lights_type lights);

// Sum over the lights of the positive cosine between n and the light
// direction, weighted by intensity, capped at 1. n_length is |n|.
inline float diffuse_sum(vector_3d n, float n_length, lights_type lights) {
  float cos_n_l = 0.0f;
  for (unsigned j = 0; j < lights.sources; ++j) {
    const light_type& l = lights.source[j];
    const vector_3d l_n = {l.nx, l.ny, l.nz};
    const double lengths = static_cast<double>(n_length) * l.abs_vector;
    // A zero-length normal or light direction has no cosine; it lights
    // nothing rather than producing 0 / 0.
    if (lengths == 0.0) continue;
    const float temp = static_cast<float>(dot_product_3d(n, l_n) / lengths);
    if (temp > 0) cos_n_l = static_cast<float>(static_cast<double>(temp) * l.intensity + cos_n_l);
  }
  if (cos_n_l > 1.0f) cos_n_l = 1.0f;
  return cos_n_l;
}

// band_color in its two steps, for a light sum shared by several corners:
// the scaled sum, palette_scale * cos_n_l in double, once, and then each
// corner's colour from it and its face's source colour.
inline double band_offset(float cos_n_l) { return static_cast<double>(palette_scale) * cos_n_l; }

inline uint8_t band_color_at(uint8_t source_color, double offset) {
  return static_cast<uint8_t>(static_cast<int32_t>(offset + source_color));
}

// source_color + palette_scale * cos_n_l, truncated, low 8 bits.
inline uint8_t band_color(uint8_t source_color, float cos_n_l) {
  return band_color_at(source_color, band_offset(cos_n_l));
}
