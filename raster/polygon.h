// The single polygon record that the face drawer loads, a clipper trims to
// the screen window and a filler turns into pixels; and the three fillers.
#pragma once

#include <cstdint>

#include "engine3d/records3d.h"

#pragma pack(push, 1)
struct polygonstruct {
  int16_t x[64];
  int16_t y[64];
  uint8_t c[64];
  vector_3d n[64];
  uint8_t vertices;
  uint8_t color;
  uint8_t source_color;
};
#pragma pack(pop)
static_assert(sizeof(polygonstruct) == 64 * 2 + 64 * 2 + 64 + 64 * 12 + 3);

inline polygonstruct polygon;

// Each filler draws the convex polygon in `polygon` (either winding, every
// vertex inside `graph`, at least one vertex) into `tempscreen`.
void fill_fpoly();
void fill_gpoly();
void fill_ppoly(lights_type lights);
