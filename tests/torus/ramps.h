// The torus part's colour ramps as stated, entry by entry, for 64 entries:
// the linear, sine and exponential values, and the channel order of each
// of the four routines.
#pragma once

#include <cstdint>

#include "framework/vga.h"

inline constexpr uint8_t ramp_sine[64] = {
    0,  0,  1,  1,  2,  2,  3,  3,  4,  4,  5,  6,  6,  7,  7,  8,  8,  9,  9,  10, 11, 11,
    12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 17, 18, 18, 19, 19, 20, 20, 21, 21, 22, 22, 23,
    23, 24, 24, 25, 25, 26, 26, 27, 27, 28, 28, 29, 29, 30, 30, 31, 31, 32, 32, 33,
};

inline constexpr uint8_t ramp_exponential[64] = {
    1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  2,  2,  2,  2,  2,  2,  3,  3,  3,  3,  3,
    4,  4,  4,  5,  5,  5,  6,  6,  6,  7,  7,  8,  9,  9,  10, 10, 11, 12, 13, 14, 15, 16,
    17, 18, 19, 20, 22, 23, 25, 27, 28, 30, 32, 35, 37, 40, 42, 45, 48, 51, 55, 59,
};

// The values of entry i: linear, sine, exponential.
inline void ramp_values(int i, uint8_t out[3]) {
  out[0] = static_cast<uint8_t>(i / 4);
  out[1] = ramp_sine[i];
  out[2] = ramp_exponential[i];
}

// Which value goes to red, green and blue in make_exp_palette1 to 4.
inline constexpr int ramp_order[4][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {2, 1, 0}};

// Entry i of ramp routine r (1 to 4).
inline vga_rgb ramp_entry(int r, int i) {
  uint8_t v[3];
  ramp_values(i, v);
  const int* order = ramp_order[r - 1];
  return {v[order[0]], v[order[1]], v[order[2]]};
}

// Whether the colour table holds the four ramps the torus part writes, one
// per quarter.
inline bool dac_holds_torus_ramps(const vga_rgb* dac) {
  for (int r = 1; r <= 4; ++r)
    for (int i = 0; i < 64; ++i) {
      const vga_rgb want = ramp_entry(r, i);
      const vga_rgb got = dac[(r - 1) * 64 + i];
      if (got.r != want.r || got.g != want.g || got.b != want.b) return false;
    }
  return true;
}
