// The scan conversion shared by the three fillers: from the top vertex two
// chains walk down the outline, the right one forward through the vertex
// numbers and the left one backward, stepping x and every interpolated
// channel in 8.8 fixed point; each row's span is handed to the filler with
// the channel values at both ends.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine3d/screen.h"
#include "engine3d/wrap32.h"
#include "raster/polygon.h"

// trunc(diff / height * 256.0) in floating point. An edge of height 0 is
// always left behind before its slope reaches a drawn pixel, so 0 will do.
// For |diff| below 2^16 (coordinates and colours) the exact integer
// quotient is the same number: a non-integer result lies at least 1/height
// away from an integer, far more than the double division's rounding
// error, and it is much cheaper per row.
inline int32_t fixed_slope(int32_t diff, int32_t height) {
  if (height == 0) return 0;
  if (diff > -65536 && diff < 65536) return diff * 256 / height;
  return static_cast<int32_t>(static_cast<double>(diff) / height * static_cast<double>(256.0f));
}

template <std::size_t K>
struct scan_edge {
  int32_t ix = 0, x_k = 0;
  std::array<int32_t, K> ic{}, c_k{};
};

// Channel values at a span end, in whole units.
template <std::size_t K>
using span_values = std::array<int32_t, K>;

// Inlined into the scan conversion, where its caller's edge state stays in
// registers; called out of line it was a tenth of a torus frame.
template <std::size_t K, class Attr>
[[gnu::always_inline]] inline scan_edge<K> setup_scan_edge(int a, int b, int32_t y, Attr attr) {
  scan_edge<K> e;
  const int32_t height = polygon.y[b] - polygon.y[a];
  const int32_t dy = y - polygon.y[a];
  e.x_k = fixed_slope(polygon.x[b] - polygon.x[a], height);
  e.ix = wrap_add(wrap_mul(dy, e.x_k), polygon.x[a] * 256);
  for (std::size_t ch = 0; ch < K; ++ch) {
    e.c_k[ch] = fixed_slope(wrap_sub(attr(b, int(ch)), attr(a, int(ch))), height);
    e.ic[ch] = wrap_add(wrap_mul(dy, e.c_k[ch]), wrap_mul(attr(a, int(ch)), 256));
  }
  return e;
}

template <std::size_t K>
uint16_t step_scan_edge(scan_edge<K>& e, span_values<K>& values) {
  const uint16_t x = static_cast<uint16_t>(e.ix >> 8);
  for (std::size_t ch = 0; ch < K; ++ch) values[ch] = e.ic[ch] >> 8;
  e.ix = wrap_add(e.ix, e.x_k);
  for (std::size_t ch = 0; ch < K; ++ch) e.ic[ch] = wrap_add(e.ic[ch], e.c_k[ch]);
  return x;
}

// attr(vertex, channel) gives a vertex's value of one interpolated channel;
// span(addr, x1, values1, x2, values2) draws one row.
//
// A chain can only advance on the row of its next vertex, so the rows up to
// the nearer of the two are drawn in one run without the advance tests.
// Only the edge that advances is set up again: for the other one a new
// set-up gives exactly the position that stepping has reached, in wrapping
// 32-bit arithmetic as well. The edges are values here rather than state
// behind a pointer: the filler's byte stores could alias anything reached
// through one, which would force the edge values back to memory every row.
template <std::size_t K, class Attr, class Span>
void scan_convert(Attr attr, Span span) {
  const int n = polygon.vertices;
  const int16_t* py = polygon.y;
  const uint32_t bpl = graph.bpl;
  const auto next = [n](int i) { return i + 1 == n ? 0 : i + 1; };
  const auto prev = [n](int i) { return i - 1 < 0 ? n - 1 : i - 1; };

  int l1 = 0;
  int32_t miny = py[0], maxy = py[0];
  for (int i = 1; i < n; ++i) {
    if (py[i] < py[l1]) {
      l1 = i;
      miny = py[i];
    }
    if (py[i] > maxy) maxy = py[i];
  }
  int r1 = l1;
  int r2 = next(r1);
  int l2 = prev(l1);

  scan_edge<K> left = setup_scan_edge<K>(l1, l2, miny, attr);
  scan_edge<K> right = setup_scan_edge<K>(r1, r2, miny, attr);

  uint32_t addr = static_cast<uint32_t>(miny) * bpl;
  int32_t y = miny;
  while (y <= maxy) {
    int32_t last = maxy;
    if (y != maxy) {
      while (py[r2] <= y) {
        r1 = next(r1);
        r2 = next(r1);
        right = setup_scan_edge<K>(r1, r2, y, attr);
      }
      while (py[l2] <= y) {
        l1 = prev(l1);
        l2 = prev(l1);
        left = setup_scan_edge<K>(l1, l2, y, attr);
      }
      last = std::min<int32_t>(py[r2], py[l2]) - 1;
    }
    for (; y <= last; ++y) {
      span_values<K> v1, v2;
      const uint16_t x1 = step_scan_edge(left, v1);
      const uint16_t x2 = step_scan_edge(right, v2);
      span(addr, x1, v1, x2, v2);
      addr += bpl;
    }
  }
}
