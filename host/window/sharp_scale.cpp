#include "host/window/sharp_scale.h"

#include <bit>
#include <cstring>

#include "host/window/row_blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int src_w = 320, src_h = 200;
// Widths of src_w times these have a widening of their own.
constexpr int fast_factor_max = 6;

// A width that is a whole multiple: every source pixel becomes a run.
template <int F>
void widen_by(const uint32_t* in, uint32_t* out) {
  for (int x = 0; x < src_w; ++x, out += F)
    for (int i = 0; i < F; ++i) out[i] = in[x];
}

#if defined(__SSE2__)
// The common factors, four source pixels at a time.
template <>
void widen_by<2>(const uint32_t* in, uint32_t* out) {
  for (int x = 0; x < src_w; x += 4, out += 8) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi32(p, p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi32(p, p));
  }
}

template <>
void widen_by<3>(const uint32_t* in, uint32_t* out) {
  for (int x = 0; x < src_w; x += 4, out += 12) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_shuffle_epi32(p, _MM_SHUFFLE(1, 0, 0, 0)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4),
                     _mm_shuffle_epi32(p, _MM_SHUFFLE(2, 2, 1, 1)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8),
                     _mm_shuffle_epi32(p, _MM_SHUFFLE(3, 3, 3, 2)));
  }
}

template <>
void widen_by<4>(const uint32_t* in, uint32_t* out) {
  for (int x = 0; x < src_w; x += 4, out += 16) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_shuffle_epi32(p, _MM_SHUFFLE(0, 0, 0, 0)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4),
                     _mm_shuffle_epi32(p, _MM_SHUFFLE(1, 1, 1, 1)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8),
                     _mm_shuffle_epi32(p, _MM_SHUFFLE(2, 2, 2, 2)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12),
                     _mm_shuffle_epi32(p, _MM_SHUFFLE(3, 3, 3, 3)));
  }
}
#endif

// Copies a finished row to the destination. The destination is a window
// surface far larger than the caches, which the display reads next:
// streaming stores skip reading it in first.
void put_row(const uint32_t* row, uint32_t* out, int width) {
#if defined(__SSE2__)
  int x = 0;
  for (; x < width && (reinterpret_cast<uintptr_t>(out + x) & 15) != 0; ++x) out[x] = row[x];
  for (; x + 4 <= width; x += 4)
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)));
  for (; x < width; ++x) out[x] = row[x];
#else
  std::memcpy(out, row, static_cast<size_t>(width) * 4);
#endif
}

}  // namespace

// Where each destination pixel's centre falls on the source grid blown up
// by the whole factor.
void sharp_scaler::axis::make(int m, int n) {
  const int factor = n / m > 0 ? n / m : 1;
  const int big = m * factor;
  a.resize(static_cast<size_t>(n));
  b.resize(static_cast<size_t>(n));
  w.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Position in the blown-up grid, in 1/256 units, centre to centre.
    int64_t u = ((2 * static_cast<int64_t>(i) + 1) * big * 256) / (2 * n) - 128;
    if (u < 0) u = 0;
    const int64_t cell = u / 256;
    const int frac = static_cast<int>(u % 256);
    const int first = static_cast<int>(cell / factor);
    // Within one source pixel's block the two neighbours are the same pixel;
    // only the last cell of a block reaches into the next pixel.
    const bool edge = frac > 0 && (cell + 1) % factor == 0 && first + 1 < m;
    a[static_cast<size_t>(i)] = static_cast<uint16_t>(first);
    b[static_cast<size_t>(i)] = static_cast<uint16_t>(edge ? first + 1 : first);
    w[static_cast<size_t>(i)] = static_cast<uint16_t>(edge ? frac : 0);
  }
}

sharp_scaler::span sharp_scaler::axis::dest_span(int lo, int hi) const {
  const int n = static_cast<int>(a.size());
  span s;
  while (s.first < n && b[static_cast<size_t>(s.first)] < lo) ++s.first;
  s.last = n - 1;
  while (s.last >= s.first && a[static_cast<size_t>(s.last)] > hi) --s.last;
  return s;
}

// Groups the destination pixels by the source pixel they start from; the
// order is always the plain ones first, as positions only grow.
void sharp_scaler::runs::make(const axis& cols) {
  plain.assign(src_w, 0);
  blends.assign(src_w, 0);
  weight.assign(2 * src_w, 0);
  for (size_t i = 0; i < cols.a.size(); ++i) {
    const uint16_t x = cols.a[i];
    if (cols.w[i] == 0) {
      ++plain[x];
    } else {
      weight[2 * x + blends[x]] = cols.w[i];
      ++blends[x];
    }
  }
}

void sharp_scaler::resize(int width, int height) {
  width_ = width;
  height_ = height;
  cols_.make(src_w, width);
  rows_.make(src_h, height);
  runs_.make(cols_);
  blended_.assign(src_w, 0);
  doubled_.assign(2 * src_w, 0);
  pairs_.assign(2 * src_w, 0);
  row_.assign(static_cast<size_t>(width) + overrun, 0);
  // Both are in order along the row, as positions only grow.
  first_col_.resize(src_w);
  last_col_.resize(src_w);
  for (int x = 0, i = 0; x < src_w; ++x) {
    while (i < width && cols_.b[static_cast<size_t>(i)] < x) ++i;
    first_col_[static_cast<size_t>(x)] = i;
  }
  for (int x = src_w - 1, i = width - 1; x >= 0; --x) {
    while (i >= 0 && cols_.a[static_cast<size_t>(i)] > x) --i;
    last_col_[static_cast<size_t>(x)] = i;
  }
  whole_factor_ = width % src_w == 0 && width / src_w <= fast_factor_max ? width / src_w : 0;
}

void sharp_scaler::widen(const uint32_t* in, uint32_t* out) {
  switch (whole_factor_) {
    case 1:
      return widen_by<1>(in, out);
    case 2:
      return widen_by<2>(in, out);
    case 3:
      return widen_by<3>(in, out);
    case 4:
      return widen_by<4>(in, out);
    case 5:
      return widen_by<5>(in, out);
    case 6:
      return widen_by<6>(in, out);
    default:
      break;
  }
  // Both blends of each pixel with the next, for the whole row at once
  // (the last pixel has no next one and is never blended).
  widen_by<2>(in, doubled_.data());
  row_blend_each(doubled_.data(), doubled_.data() + 2, pairs_.data(), 2 * (src_w - 1),
                 runs_.weight.data());
  // Each run is written whole, four pixels at a time (at least once), and
  // the two blends after it always: whatever lies past the run's true end
  // is written over by the next run, or lies past the width.
  const uint16_t* plain = runs_.plain.data();
  const uint8_t* blends = runs_.blends.data();
  const uint32_t* pairs = pairs_.data();
  for (int x = 0; x < src_w; ++x) {
    const int n = plain[x];
#if defined(__SSE2__)
    const __m128i p = _mm_set1_epi32(static_cast<int>(in[x]));
    int i = 0;
    do {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), p);
      i += 4;
    } while (i < n);
    out += n;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out),
                     _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pairs + 2 * x)));
#else
    for (int i = 0; i < n; ++i) out[i] = in[x];
    out += n;
    out[0] = pairs[2 * x];
    out[1] = pairs[2 * x + 1];
#endif
    out += blends[x];
  }
}

void sharp_scaler::make_row(const uint32_t* src, int y) {
  const uint16_t a = rows_.a[static_cast<size_t>(y)], k = rows_.w[static_cast<size_t>(y)];
  if (a == made_a_ && k == made_k_) return;
  if (k == 0) {
    widen(src + a * src_w, row_.data());
  } else {
    const uint32_t* ra = src + a * src_w;
    const uint32_t* rb = src + rows_.b[static_cast<size_t>(y)] * src_w;
    row_blend(ra, rb, blended_.data(), src_w, k);
    widen(blended_.data(), row_.data());
  }
  made_a_ = a;
  made_k_ = k;
}

pixel_rect sharp_scaler::draw_groups(const uint32_t* src, uint32_t* dst, int pitch,
                                     const change_map& changed) {
  int left = width_, right = -1, top = height_, bottom = -1;
  made_a_ = made_k_ = -1;
  for (int y = 0; y < height_; ++y) {
    uint64_t groups = changed.rows[rows_.a[static_cast<size_t>(y)]] |
                      changed.rows[rows_.b[static_cast<size_t>(y)]];
    if (groups == 0) continue;
    make_row(src, y);
    uint32_t* out = dst + static_cast<size_t>(y) * pitch;
    // Each run of changed groups, as the destination columns showing it.
    while (groups != 0) {
      const int from = std::countr_zero(groups);
      const int to = from + std::countr_one(groups >> from);
      groups = to < 64 ? groups >> to << to : 0;
      const int first = first_col_[static_cast<size_t>(from * change_group_width)];
      const int last = last_col_[static_cast<size_t>(to * change_group_width - 1)];
      if (last < first) continue;
      put_row(row_.data() + first, out + first, last - first + 1);
      if (first < left) left = first;
      if (last > right) right = last;
    }
    if (top == height_) top = y;
    bottom = y;
  }
#if defined(__SSE2__)
  _mm_sfence();
#endif
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

pixel_rect sharp_scaler::draw(const uint32_t* src, uint32_t* dst, int pitch,
                              const pixel_rect& changed) {
  if (changed.w <= 0 || changed.h <= 0) return {};
  const span across = cols_.dest_span(changed.x, changed.x + changed.w - 1);
  const span down = rows_.dest_span(changed.y, changed.y + changed.h - 1);
  if (across.last < across.first || down.last < down.first) return {};
  const pixel_rect out = {across.first, down.first, across.last - across.first + 1,
                          down.last - down.first + 1};

  // Each source row, or blend of two for the rows on the border between
  // them, is widened once and then put into every destination row that
  // shows it.
  made_a_ = made_k_ = -1;
  for (int y = down.first; y <= down.last; ++y) {
    make_row(src, y);
    put_row(row_.data() + out.x, dst + static_cast<size_t>(y) * pitch + out.x, out.w);
  }
#if defined(__SSE2__)
  _mm_sfence();
#endif
  return out;
}
