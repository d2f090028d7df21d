#pragma once
// A check of the show's frames for viewers with photosensitive epilepsy, by
// the usual rule: a flash is a pair of opposing changes in relative
// luminance of at least a tenth of the maximum where the darker state is
// below 0.80, over at least a quarter of the screen; a red flash is a pair
// of opposing changes into or out of saturated red (R / (R + G + B) at
// least 0.8, linear values) where (R - G - B) * 320, counted from 0, moves
// by more than 20. No more than three of either in any one second.
//
// Changes are measured between consecutive scan-outs: at 70 Hz a change
// that takes longer than one refresh is no flash's edge.

#include <cstddef>
#include <cstdint>
#include <vector>

// Which way a quarter of the screen or more changed, as a flash's edge.
struct flash_change {
  int general = 0;  // +1 lighter, -1 darker, 0 neither
  int red = 0;
};

// The change from one picture to the next: rgb pictures of `pixels` pixels,
// 8-bit sRGB, three bytes a pixel. When a quarter goes each way, the way
// more pixels went counts.
flash_change flash_change_between(const uint8_t* before, const uint8_t* after, int pixels);

// The most flashes in any run of `window` consecutive changes. edges: +1,
// -1 or 0 per change, in order. A change the same way as the change right
// before it continues that one; any other is an edge, and an edge followed
// by the next edge the other way is a flash.
int flash_most_in_window(const std::vector<int>& edges, size_t window);

// The changes one second at the show's rate can hold: 71 scan-outs fall in
// some second-long stretches of 70.086 refreshes.
inline constexpr size_t flash_window_one_second = 71;
