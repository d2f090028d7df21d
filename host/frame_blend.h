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

// Where a 32-bit pixel keeps its 8-bit channels (each shift a multiple of
// 8), and the bits always set in it (alpha).
struct pixel_layout {
  int red_shift = 0, green_shift = 0, blue_shift = 0;
  uint32_t always = 0;
};

// The most scan-outs frame_blend_packed mixes.
inline constexpr int frame_blend_packed_most = 8;

// The same mix, of the pixels x..x+w-1 of rows y..y+h-1 only, written as
// 32-bit pixels of layout into out (320x200, the rest left as it is).
void frame_blend_packed(const blend_source* sources, int count, const pixel_layout& layout, int x,
                        int y, int w, int h, uint32_t* out);
// Plain C++, for every machine; frame_blend_packed is the fastest this
// machine has (SSE2 where the build targets it), with the same pixels.
void frame_blend_packed_portable(const blend_source* sources, int count, const pixel_layout& layout,
                                 int x, int y, int w, int h, uint32_t* out);
