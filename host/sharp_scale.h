#pragma once
// Sharp scaling of the 320x200 picture to any size: each source pixel is
// blown up by a whole factor with nearest neighbour, and only the remaining
// fractional step is smoothed, so pixels stay crisp and evenly sized at any
// window size and aspect.

#include <cstdint>
#include <vector>

struct sharp_scaler {
  int width = 0, height = 0;  // the destination's size
  // Per destination column and row: the two source pixels it lies between,
  // and the weight (0 to 256) of the second.
  std::vector<uint16_t> col_a, col_b, col_w;
  std::vector<uint16_t> row_a, row_b, row_w;
  int whole_factor = 0;  // the width's factor when it is a whole one
  std::vector<uint32_t> blended;  // a source row blended with the next
  std::vector<uint32_t> row;      // the destination row being made
};

struct scale_rect {
  int x = 0, y = 0, w = 0, h = 0;
};

void sharp_scaler_resize(sharp_scaler* s, int width, int height);
// Redraws the destination pixels that show the source rectangle `changed`,
// and returns them. src: 320x200 pixels of four 8-bit channels; dst: the
// destination's top left pixel, pitch in pixels. The channels are blended
// byte by byte, so any 32-bit layout with 8-bit channels works.
scale_rect sharp_scale(sharp_scaler* s, const uint32_t* src, uint32_t* dst, int pitch,
                       const scale_rect& changed);
