#pragma once
// Sharp scaling of the 320x200 picture to any size: each source pixel is
// blown up by the largest whole factor that fits (1 for a destination
// smaller than the picture) with nearest neighbour, and only the remaining
// fractional step is smoothed, so pixels stay crisp and evenly sized at any
// window size and aspect.
//
// Exactly: each destination pixel's centre is mapped onto the blown-up
// grid, centre to centre, in 1/256 of a cell (rounded down, and never
// before the first cell's centre). It shows the cell whose centre it is at
// or past, blended with the next cell by its distance f towards that
// cell's centre (the last cell has no next one and shows as it is). Rows
// are blended first, then columns, each channel as
// (a * (256 - f) + b * f) / 256 rounded down.

#include <cstdint>
#include <vector>

#include "host/window/change_map.h"
#include "host/window/pixel_rect.h"

class sharp_scaler {
 public:
  // Makes the tables for a destination of width x height pixels.
  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // Redraws the destination pixels that show the source rectangle
  // `changed`, and returns them (empty when none). src: 320x200 pixels of
  // four 8-bit channels; dst: the destination's top left pixel, pitch in
  // pixels. The channels are blended byte by byte, so any 32-bit layout
  // with 8-bit channels works.
  pixel_rect draw(const uint32_t* src, uint32_t* dst, int pitch, const pixel_rect& changed);
  // The same for the groups of source pixels marked in changed: each
  // destination row is redrawn only where it shows a changed group of
  // either source row it is made of. Returns the rectangle around every
  // pixel redrawn.
  pixel_rect draw_groups(const uint32_t* src, uint32_t* dst, int pitch, const change_map& changed);

 private:
  // Destination pixels first to last; none when last < first.
  struct span {
    int first = 0, last = -1;
  };
  // One direction: per destination pixel, the two source pixels it lies
  // between and the weight (0 to 255) of the second.
  struct axis {
    std::vector<uint16_t> a, b, w;
    // For n destination pixels from m source pixels.
    void make(int m, int n);
    // The destination pixels that show source pixels lo to hi.
    span dest_span(int lo, int hi) const;
  };
  // The destination row as runs, per source pixel x: plain[x] pixels
  // showing it as it is, then blends[x] (0 to 2) blended with pixel x + 1,
  // by weight[2x] and then weight[2x + 1]. Destination pixels lie more
  // than half a cell of the blown-up grid apart, so no more than two fall
  // into the last cell of a block, where the blends are.
  struct runs {
    std::vector<uint16_t> plain, weight;
    std::vector<uint8_t> blends;
    void make(const axis& cols);
  };
  // Makes the destination row y shows in row_, unless it holds it already.
  void make_row(const uint32_t* src, int y);
  // One source row widened to the destination's width; out has room for
  // overrun pixels past the width, which the run path may write (it writes
  // a run four pixels at a time, and at least once).
  void widen(const uint32_t* in, uint32_t* out);
  static constexpr int overrun = 4;

  int width_ = 0, height_ = 0;
  axis cols_, rows_;
  runs runs_;
  // Per source column x, the first destination column that shows x or a
  // column after it, and the last that shows x or one before it: source
  // columns lo to hi are shown by first_col_[lo] to last_col_[hi] (none
  // when that is empty).
  std::vector<int> first_col_, last_col_;
  // The source row and weight of the row in row_ (-1: none yet).
  int made_a_ = -1, made_k_ = -1;
  int whole_factor_ = 0;           // the width's factor when a fast path widens by it, else 0
  std::vector<uint32_t> blended_;  // a source row blended with the next
  std::vector<uint32_t> doubled_;  // a row with every pixel twice, for the blends
  std::vector<uint32_t> pairs_;    // both blends of each pixel with the next, as weight has them
  std::vector<uint32_t> row_;      // the destination row being made
};
