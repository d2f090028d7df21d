#pragma once
// A time-weighted mix of the show's 320x200 scan-outs into one RGB picture,
// for a display or a video that runs slower than the show: each scan-out's
// pixels looked up through its own palette, and each 8-bit channel mixed
// as the sum of weight * value over the scan-outs, in 65536ths, rounded to
// the nearest (halves up). The mix is of the stored 8-bit values, as a
// video's frame-rate conversion mixes them.

#include <cstdint>

#include "framework/vga.h"

struct blend_source {
  const uint8_t* pixels = nullptr;   // 320x200 colour indices
  const uint8_t* palette = nullptr;  // 768 bytes: red, green, blue per index
  uint32_t weight = 0;               // the weights of a mix sum to 65536
};

// Writes vga_width * vga_height * 3 bytes of RGB to rgb.
void frame_blend(const blend_source* sources, int count, uint8_t* rgb);
