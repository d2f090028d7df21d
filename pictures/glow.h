#pragma once
// The glow: a 320x200 image of heat values that is fed random values
// wherever the picture is non-zero and smoothed over its neighbours, frame
// after frame.

#include <cstdint>

#include "framework/vga.h"

// The picture's non-zero pixels as runs of consecutive pixel indices, in
// ascending order: where the glow is fed, and in which order the random
// values go. With a pixel between runs, a screen holds at most half as many
// runs as pixels.
struct glow_run {
  uint16_t start, length;
};
struct glow_mask {
  glow_run runs[vga_bytes / 2];
  int run_count;
  int pixel_count;
};
void find_glow_mask(const uint8_t* picture, glow_mask* mask);

// One frame of the glow on heat (320x200, laid out like the picture): a
// random value 0-7 is added to every pixel of the mask, wrapping at 256,
// then the image is smoothed in place.
void glow_frame(uint8_t* heat, const glow_mask& mask);
