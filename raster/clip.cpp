#include "raster/clip.h"

#include <cstring>

#include "engine3d/screen.h"
#include "engine3d/wrap32.h"
#include "raster/polygon.h"

namespace {

enum class carried { none, color, normal };

enum class side { left, right, top, bottom };

template <side S>
bool inside(int16_t x, int16_t y) {
  if constexpr (S == side::left) return x >= graph.minx;
  if constexpr (S == side::right) return x <= graph.maxx;
  if constexpr (S == side::top) return y >= graph.miny;
  return y <= graph.maxy;
}

// trunc(start + diff * num / den): product first, then quotient, in double.
double lerp_exact(int32_t start, int32_t diff, int32_t num, int32_t den) {
  return static_cast<double>(start) + static_cast<double>(diff) * num / den;
}

template <carried C>
void append_vertex(const polygonstruct& in, polygonstruct& out, int k, int i) {
  out.x[k] = in.x[i];
  out.y[k] = in.y[i];
  if constexpr (C == carried::color) out.c[k] = in.c[i];
  if constexpr (C == carried::normal) out.n[k] = in.n[i];
}

// The crossing of the edge from j to i with the side; t = num / den.
template <carried C, side S>
void append_crossing(const polygonstruct& in, polygonstruct& out, int k, int j, int i) {
  int32_t num, den;
  if constexpr (S == side::left || S == side::right) {
    const int32_t X = S == side::left ? graph.minx : graph.maxx;
    num = X - in.x[j];
    den = in.x[i] - in.x[j];
    out.x[k] = static_cast<int16_t>(X);
    out.y[k] = static_cast<int16_t>(
        static_cast<int32_t>(lerp_exact(in.y[j], in.y[i] - in.y[j], num, den)));
  } else {
    const int32_t Y = S == side::top ? graph.miny : graph.maxy;
    num = Y - in.y[j];
    den = in.y[i] - in.y[j];
    out.y[k] = static_cast<int16_t>(Y);
    out.x[k] = static_cast<int16_t>(
        static_cast<int32_t>(lerp_exact(in.x[j], in.x[i] - in.x[j], num, den)));
  }
  if constexpr (C == carried::color) {
    out.c[k] = static_cast<uint8_t>(
        static_cast<int32_t>(lerp_exact(in.c[j], in.c[i] - in.c[j], num, den)));
  }
  if constexpr (C == carried::normal) {
    const vector_3d a = in.n[j], b = in.n[i];
    out.n[k] = {
        static_cast<int32_t>(lerp_exact(a.x, wrap_sub(b.x, a.x), num, den)),
        static_cast<int32_t>(lerp_exact(a.y, wrap_sub(b.y, a.y), num, den)),
        static_cast<int32_t>(lerp_exact(a.z, wrap_sub(b.z, a.z), num, den)),
    };
  }
}

// One stage: the outline in `in` against one side, written to `out`; the
// vertex count is returned. Only the outline's own entries are written:
// the other fields of `out`, and its entries past the count, keep
// whatever they held, which no later stage or filler reads.
template <carried C, side S>
int clip_stage(const polygonstruct& in, int n, polygonstruct& out) {
  int k = 0;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const bool j_in = inside<S>(in.x[j], in.y[j]);
    const bool i_in = inside<S>(in.x[i], in.y[i]);
    if (j_in && i_in) {
      append_vertex<C>(in, out, k++, i);
    } else if (j_in) {
      append_crossing<C, S>(in, out, k++, j, i);
    } else if (i_in) {
      append_crossing<C, S>(in, out, k++, j, i);
      append_vertex<C>(in, out, k++, i);
    }
  }
  return k;
}

// Writes the outline of `from` over `polygon`'s: the whole arrays, a copy
// of fixed size that compiles to a few vector moves, where one of the
// outline's length would be a library call for each array.
template <carried C>
void copy_outline(const polygonstruct& from) {
  std::memcpy(polygon.x, from.x, sizeof polygon.x);
  std::memcpy(polygon.y, from.y, sizeof polygon.y);
  if constexpr (C == carried::color) std::memcpy(polygon.c, from.c, sizeof polygon.c);
  if constexpr (C == carried::normal) std::memcpy(polygon.n, from.n, sizeof polygon.n);
}

// The stages, for an outline that crosses the window's edge, in the order
// left, right, top, bottom, each writing into the other of two working
// records. A stage is left out when no vertex lies beyond its side: it
// would keep every vertex as it is. A crossing point lies on its side's
// line and, its other coordinate truncated toward zero from between two
// integers, between the ends of its edge, so a stage adds no vertex beyond
// a side that no vertex of the outline it was given lay beyond. The colour
// and source colour stay as they are in `polygon`, which is what copying
// them through the working records would leave.
template <carried C>
void clip_to_window() {
  const int n = polygon.vertices;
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

  polygonstruct work[2];
  const polygonstruct* in = &polygon;
  int k = n;
  const auto stage = [&](auto clip_against, uint8_t beyond) {
    if (k == 0 || beyond == 0) return;
    polygonstruct& out = work[in == &work[0]];
    k = clip_against(*in, k, out);
    in = &out;
  };
  stage(clip_stage<C, side::left>, x1out);
  stage(clip_stage<C, side::right>, x2out);
  stage(clip_stage<C, side::top>, y1out);
  stage(clip_stage<C, side::bottom>, y2out);
  if (in != &polygon) copy_outline<C>(*in);
  polygon.vertices = static_cast<uint8_t>(k);
}

}  // namespace

void clip_fpoly_outline() { clip_to_window<carried::none>(); }
void clip_gpoly_outline() { clip_to_window<carried::color>(); }
void clip_ppoly_outline() { clip_to_window<carried::normal>(); }
