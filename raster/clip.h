// Clippers that cut the outline in `polygon` to the inclusive `graph`
// window, each carrying along the per-vertex attribute its filler reads:
// none (flat), the colour `c` (Gouraud) or the normal `n` (Phong).
// `polygon.vertices` is 0 afterwards when nothing is left.
#pragma once

#include <cstdint>

#include "engine3d/screen.h"
#include "raster/polygon.h"

// The common case, every vertex inside the window, is decided here, inline
// in the face drawer's loop, where the outline was just stored: one pass
// over the vertices without an early exit, leaving `polygon` untouched.
// Offsets from the window's first column and row taken as unsigned put
// both ways out beyond its width or height; an empty window (first past
// last) has every vertex outside.
inline bool outline_leaves_window() {
  const int32_t width = graph.maxx - graph.minx, height = graph.maxy - graph.miny;
  bool outside = width < 0 || height < 0;
  for (int i = 0; i < polygon.vertices; ++i) {
    const uint32_t dx = static_cast<uint32_t>(polygon.x[i] - graph.minx);
    const uint32_t dy = static_cast<uint32_t>(polygon.y[i] - graph.miny);
    outside |= (dx > static_cast<uint32_t>(width)) | (dy > static_cast<uint32_t>(height));
  }
  return outside;
}

// The clippers' work for an outline that leaves the window.
void clip_fpoly_outline();
void clip_gpoly_outline();
void clip_ppoly_outline();

inline void clip_fpoly() {
  if (outline_leaves_window()) clip_fpoly_outline();
}
inline void clip_gpoly() {
  if (outline_leaves_window()) clip_gpoly_outline();
}
inline void clip_ppoly() {
  if (outline_leaves_window()) clip_ppoly_outline();
}
