// Diffuse light sum shared by the lighting models and the Phong fill.
#pragma once

#include "records3d.h"

// Stores the length of every light direction in use into its abs_vector.
void update_light_lengths(lights_type lights);

// Sum over the lights of the positive cosine between n and the light
// direction, weighted by intensity, capped at 1. n_length is |n|.
float diffuse_sum(vector_3d n, float n_length, lights_type lights);

// source_color + palette_scale * cos_n_l, truncated, low 8 bits.
uint8_t band_color(uint8_t source_color, float cos_n_l);
