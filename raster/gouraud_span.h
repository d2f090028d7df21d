// One row of the Gouraud fill: the pixels from x1 to x2 inclusive, in
// either order, the colour stepping in 8.8 fixed point from the end at the
// left. Nothing is drawn when x1 equals x2. Defined here so that the scan
// conversion's loop can inline it.
//
// gouraud_span draws with SSE2 where the compiler has it (wasm SIMD maps
// those intrinsics in the browser build) and pixel by pixel elsewhere; both
// paths are always there, so that the tests can hold one against the other.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster/scan_convert.h"

// The left end first, and the step per pixel.
struct gouraud_span_ends {
  uint32_t x1, x2;
  uint8_t c1;
  int32_t temp;
};

inline gouraud_span_ends order_gouraud_span(uint16_t x1, uint8_t c1, uint16_t x2, uint8_t c2) {
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(c1, c2);
  }
  return {x1, x2, c1, fixed_slope(c2 - c1, x2 - x1)};
}

inline void gouraud_span_portable(uint8_t* row, uint16_t x1, uint8_t c1, uint16_t x2, uint8_t c2) {
  if (x1 == x2) return;
  const gouraud_span_ends s = order_gouraud_span(x1, c1, x2, c2);
  int32_t ic = s.c1 * 256;
  for (uint32_t x = s.x1; x <= s.x2; ++x) {
    const int16_t c = static_cast<int16_t>(ic >> 8);
    ic += s.temp;
    row[x] = static_cast<uint8_t>(c);
  }
}

#if defined(__SSE2__)

// Every colour of a span, c1 * 256 + k * temp for pixel k, lies between
// c1 * 256 and c2 * 256 (the step is truncated toward zero), so within 0 to
// 65280: 16-bit lanes that wrap give it exactly, and its top byte is the
// pixel. Each span is written by two stores of a whole power of two bytes,
// one from each end, overlapping in the middle where the span is not a
// whole number of them; the overlap gets the same bytes twice. So nothing
// outside the span is read or written.
inline void gouraud_span_sse2(uint8_t* row, uint16_t x1, uint8_t c1, uint16_t x2, uint8_t c2) {
  if (x1 == x2) return;
  const gouraud_span_ends s = order_gouraud_span(x1, c1, x2, c2);
  uint8_t* const p = row + s.x1;
  const uint32_t n = s.x2 - s.x1 + 1;  // 2 or more
  const uint32_t start = s.c1 * 256u;
  const uint32_t temp = static_cast<uint32_t>(s.temp);
  const __m128i ramp = _mm_mullo_epi16(_mm_set1_epi16(static_cast<int16_t>(temp)),
                                       _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7));
  // Pixels k to k + 7.
  const auto eight_from = [start, temp, ramp](uint32_t k) {
    const __m128i ic = _mm_add_epi16(_mm_set1_epi16(static_cast<int16_t>(start + k * temp)), ramp);
    return _mm_srli_epi16(ic, 8);
  };
  const auto sixteen_from = [&eight_from](uint32_t k) {
    return _mm_packus_epi16(eight_from(k), eight_from(k + 8));
  };
  if (n >= 16) {
    uint32_t k = 0;
    for (; k + 16 <= n; k += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + k), sixteen_from(k));
    if (k < n) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 16), sixteen_from(n - 16));
    return;
  }
  // The low half holds the first pixels, the high half the last ones.
  const auto ends = [&eight_from, n](uint32_t width) {
    return _mm_packus_epi16(eight_from(0), eight_from(n - width));
  };
  if (n >= 8) {
    const __m128i v = ends(8);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p + n - 8), _mm_unpackhi_epi64(v, v));
  } else if (n >= 4) {
    const __m128i v = ends(4);
    const uint32_t first = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
    const uint32_t last = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
    std::memcpy(p, &first, 4);
    std::memcpy(p + n - 4, &last, 4);
  } else {
    const __m128i v = ends(2);
    const uint16_t first = static_cast<uint16_t>(_mm_cvtsi128_si32(v));
    const uint16_t last = static_cast<uint16_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
    std::memcpy(p, &first, 2);
    std::memcpy(p + n - 2, &last, 2);
  }
}

inline void gouraud_span(uint8_t* row, uint16_t x1, uint8_t c1, uint16_t x2, uint8_t c2) {
  gouraud_span_sse2(row, x1, c1, x2, c2);
}

#else

inline void gouraud_span(uint8_t* row, uint16_t x1, uint8_t c1, uint16_t x2, uint8_t c2) {
  gouraud_span_portable(row, x1, c1, x2, c2);
}

#endif
