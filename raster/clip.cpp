#include "raster/clip.h"

#include <initializer_list>

#include "engine3d/screen.h"
#include "engine3d/wrap32.h"
#include "raster/polygon.h"

namespace {

enum class carried { none, color, normal };

enum class side { left, right, top, bottom };

bool inside(side s, int16_t x, int16_t y) {
  switch (s) {
    case side::left:
      return x >= graph.minx;
    case side::right:
      return x <= graph.maxx;
    case side::top:
      return y >= graph.miny;
    case side::bottom:
      return y <= graph.maxy;
  }
  return false;
}

// trunc(start + diff * num / den): product first, then quotient, in double.
double lerp_exact(int32_t start, int32_t diff, int32_t num, int32_t den) {
  return static_cast<double>(start) + static_cast<double>(diff) * num / den;
}

template <carried C>
void append_vertex(polygonstruct& out, int k, int i) {
  out.x[k] = polygon.x[i];
  out.y[k] = polygon.y[i];
  if constexpr (C == carried::color) out.c[k] = polygon.c[i];
  if constexpr (C == carried::normal) out.n[k] = polygon.n[i];
}

// The crossing of the edge from j to i with the side; t = num / den.
template <carried C>
void append_crossing(polygonstruct& out, int k, side s, int j, int i) {
  const bool vertical = s == side::left || s == side::right;
  int32_t num, den;
  if (vertical) {
    const int32_t X = s == side::left ? graph.minx : graph.maxx;
    num = X - polygon.x[j];
    den = polygon.x[i] - polygon.x[j];
    out.x[k] = static_cast<int16_t>(X);
    out.y[k] = static_cast<int16_t>(
        static_cast<int32_t>(lerp_exact(polygon.y[j], polygon.y[i] - polygon.y[j], num, den)));
  } else {
    const int32_t Y = s == side::top ? graph.miny : graph.maxy;
    num = Y - polygon.y[j];
    den = polygon.y[i] - polygon.y[j];
    out.y[k] = static_cast<int16_t>(Y);
    out.x[k] = static_cast<int16_t>(
        static_cast<int32_t>(lerp_exact(polygon.x[j], polygon.x[i] - polygon.x[j], num, den)));
  }
  if constexpr (C == carried::color) {
    out.c[k] = static_cast<uint8_t>(
        static_cast<int32_t>(lerp_exact(polygon.c[j], polygon.c[i] - polygon.c[j], num, den)));
  }
  if constexpr (C == carried::normal) {
    const vector_3d a = polygon.n[j], b = polygon.n[i];
    out.n[k] = {
        static_cast<int32_t>(lerp_exact(a.x, wrap_sub(b.x, a.x), num, den)),
        static_cast<int32_t>(lerp_exact(a.y, wrap_sub(b.y, a.y), num, den)),
        static_cast<int32_t>(lerp_exact(a.z, wrap_sub(b.z, a.z), num, den)),
    };
  }
}

// One stage: the outline against one side, written to `out` and then back
// into `polygon`. Fields the clipper does not carry keep their old values.
template <carried C>
void clip_stage(polygonstruct& out, side s) {
  const int n = polygon.vertices;
  int k = 0;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const bool j_in = inside(s, polygon.x[j], polygon.y[j]);
    const bool i_in = inside(s, polygon.x[i], polygon.y[i]);
    if (j_in && i_in) {
      append_vertex<C>(out, k++, i);
    } else if (j_in) {
      append_crossing<C>(out, k++, s, j, i);
    } else if (i_in) {
      append_crossing<C>(out, k++, s, j, i);
      append_vertex<C>(out, k++, i);
    }
  }
  for (int v = 0; v < k; ++v) {
    polygon.x[v] = out.x[v];
    polygon.y[v] = out.y[v];
    if constexpr (C == carried::color) polygon.c[v] = out.c[v];
    if constexpr (C == carried::normal) polygon.n[v] = out.n[v];
  }
  polygon.vertices = static_cast<uint8_t>(k);
  polygon.color = out.color;
  if constexpr (C == carried::normal) polygon.source_color = out.source_color;
}

template <carried C>
void clip_poly() {
  const int n = polygon.vertices;
  polygonstruct newpolygon;
  newpolygon.vertices = polygon.vertices;
  newpolygon.color = polygon.color;
  if constexpr (C == carried::normal) newpolygon.source_color = polygon.source_color;

  bool noclip = true;
  for (int i = 0; i < n && noclip; ++i) {
    const int16_t x = polygon.x[i], y = polygon.y[i];
    if (x < graph.minx || x > graph.maxx || y < graph.miny || y > graph.maxy) noclip = false;
  }
  if (noclip) return;

  uint8_t x1out = 0, y1out = 0, x2out = 0, y2out = 0;
  for (int i = 0; i < n; ++i) {
    const int16_t x = polygon.x[i], y = polygon.y[i];
    x1out += x < graph.minx;
    y1out += y < graph.miny;
    x2out += x > graph.maxx;
    y2out += y > graph.maxy;
  }
  if (x1out == n || y1out == n || x2out == n || y2out == n) {
    polygon.vertices = 0;
    return;
  }

  for (side s : {side::left, side::right, side::top, side::bottom}) {
    clip_stage<C>(newpolygon, s);
    if (polygon.vertices == 0) return;
  }
}

}  // namespace

void clip_fpoly() { clip_poly<carried::none>(); }
void clip_gpoly() { clip_poly<carried::color>(); }
void clip_ppoly() { clip_poly<carried::normal>(); }
