// The scan conversion of scan_convert.h for the Gouraud fill of an outline
// of three vertices, which is every face the show draws whole: the same
// spans, row by row, from a walk that has no chain advances to test and
// that steps each edge's x and colour with one addition.
//
// Of a triangle's two chains from the top vertex, the one whose second
// vertex is the higher (the short side) changes edges on that vertex's
// row, unless that row is the last; the other chain keeps its first edge
// (the long edge) to the end. So the rows are two runs, the long edge with
// the short side's first edge, then with its second edge. The span function
// takes either end first, so which chain is on the screen's left does not
// matter.
#pragma once

#include <cstdint>

#include "engine3d/screen.h"
#include "raster/polygon.h"
#include "raster/scan_convert.h"

// An edge's 8.8 x and 8.8 colour in one word, stepped by one addition: x,
// shifted up 8 bits, in the high half (the span takes the low 16 bits of
// x's whole part, which are then the word's top 16 bits) and the colour in
// the low half; the step is the x slope, shifted the same way, times 2^32
// plus the colour slope. After k steps the word is the start plus k times
// the step, modulo 2^64, whatever the additions in between carried or
// borrowed; so whenever the colour itself lies in 0 to 2^32 - 1, as it does
// between the colours of the edge's ends (0 to 65280) on every row the edge
// is drawn, the halves hold exactly the 32-bit x (less its top 8 bits) and
// colour that scan_convert steps.
struct gouraud_edge {
  uint64_t position, step;
};

// The edge from vertex a to vertex b, on the row of a.
inline gouraud_edge setup_gouraud_edge(int a, int b) {
  const auto vertex_color = [](int v, int) { return int32_t{polygon.c[v]}; };
  const scan_edge<1> e = setup_scan_edge<1>(a, b, polygon.y[a], vertex_color);
  const auto high = [](int32_t v) { return uint64_t{static_cast<uint32_t>(v) << 8} << 32; };
  return {high(e.ix) | static_cast<uint32_t>(e.ic[0]),
          high(e.x_k) + static_cast<uint64_t>(int64_t{e.c_k[0]})};
}

// span(row, x1, c1, x2, c2) draws one row, as for scan_convert<1> but with
// the row's first byte in a buffer of graph.bpl bytes a row from
// screen_rows, and the ends' colours as the 8-bit indices the fill draws.
template <class Span>
void scan_gouraud_triangle(uint8_t* screen_rows, Span span) {
  const int16_t* py = polygon.y;
  const uint32_t bpl = graph.bpl;
  // The top vertex is the lowest-numbered one of smallest y; the forward
  // chain goes on to vertex r, the backward one to vertex l.
  int t = py[1] < py[0] ? 1 : 0;
  if (py[2] < py[t]) t = 2;
  const int r = t == 2 ? 0 : t + 1;
  const int l = t == 0 ? 2 : t - 1;
  // The short side's middle vertex m and the bottom vertex b. With r and l
  // on one row neither chain changes edges.
  const bool forward_short = py[r] < py[l];
  const int m = forward_short ? r : l;
  const int b = forward_short ? l : r;
  const int32_t top = py[t], middle = py[m], bottom = py[b];

  gouraud_edge long_edge = setup_gouraud_edge(t, b);
  gouraud_edge short_edge = setup_gouraud_edge(t, m);
  uint8_t* row = screen_rows + static_cast<uint32_t>(top) * bpl;
  const auto run = [&](int32_t rows) {
    for (; rows > 0; --rows) {
      const uint64_t s = short_edge.position, g = long_edge.position;
      short_edge.position += short_edge.step;
      long_edge.position += long_edge.step;
      span(row, static_cast<uint16_t>(s >> 48), static_cast<uint8_t>(s >> 8),
           static_cast<uint16_t>(g >> 48), static_cast<uint8_t>(g >> 8));
      row += bpl;
    }
  };
  if (middle < bottom) {
    run(middle - top);
    short_edge = setup_gouraud_edge(m, b);
    run(bottom - middle + 1);
  } else {
    run(bottom - top + 1);
  }
}
