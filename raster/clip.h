// Clippers that cut the outline in `polygon` to the inclusive `graph`
// window, each carrying along the per-vertex attribute its filler reads:
// none (flat), the colour `c` (Gouraud) or the normal `n` (Phong).
// `polygon.vertices` is 0 afterwards when nothing is left.
#pragma once

void clip_fpoly();
void clip_gpoly();
void clip_ppoly();
