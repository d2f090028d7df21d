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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The left end first, and the step per pixel, for ends in different
// columns. The step is what fixed_slope (scan_convert.h) gives for c2 - c1
// over x2 - x1 without its checks: with a width of at least 1 and a colour
// difference below 2^16 it is the integer quotient.
struct gouraud_span_ends {
  uint32_t x1, x2;
  uint8_t c1;
  int32_t temp;
};

inline gouraud_span_ends order_gouraud_span(uint16_t x1, uint8_t c1, uint16_t x2, uint8_t c2) {
  const bool reversed = x1 > x2;
  const uint32_t left = reversed ? x2 : x1, right = reversed ? x1 : x2;
  const int32_t c_left = reversed ? c2 : c1, c_right = reversed ? c1 : c2;
  return {left, right, static_cast<uint8_t>(c_left),
          (c_right - c_left) * 256 / static_cast<int32_t>(right - left)};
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
// outside the span is read or written. A span of up to 8 pixels (most of
// them) takes both its stores from one general register.
inline void gouraud_span_sse2(uint8_t* row, uint16_t x1, uint8_t c1, uint16_t x2, uint8_t c2) {
  if (x1 == x2) return;
  const gouraud_span_ends s = order_gouraud_span(x1, c1, x2, c2);
  uint8_t* const p = row + s.x1;
  const uint32_t last = s.x2 - s.x1;  // the pixels less one, 1 or more
  const uint32_t start = s.c1 * 256u;
  const uint32_t temp = static_cast<uint32_t>(s.temp);
  // v in the low four lanes, and in all eight.
  const auto four_of = [](uint32_t v) {
    return _mm_shufflelo_epi16(_mm_cvtsi32_si128(static_cast<int32_t>(v)), 0);
  };
  const auto eight_of = [&four_of](uint32_t v) {
    const __m128i four = four_of(v);
    return _mm_unpacklo_epi64(four, four);
  };
  const __m128i counts = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  // The pixels of 16-bit colours, low lanes first.
  const auto pixels = [](__m128i low, __m128i high) {
    return _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8));
  };
  if (last < 4) {
    const __m128i colours = _mm_add_epi16(four_of(start), _mm_mullo_epi16(four_of(temp), counts));
    const auto four = static_cast<uint32_t>(_mm_cvtsi128_si32(pixels(colours, colours)));
    const auto head = static_cast<uint16_t>(four);
    const auto tail = static_cast<uint16_t>(four >> (8 * (last - 1)));
    std::memcpy(p, &head, 2);
    std::memcpy(p + last - 1, &tail, 2);
    return;
  }
  const __m128i step = eight_of(temp);
  const __m128i ramp = _mm_mullo_epi16(step, counts);
  // The colours of pixels k to k + 7.
  const auto eight_from = [&](uint32_t k) {
    return _mm_add_epi16(eight_of(start + k * temp), ramp);
  };
  if (last < 8) {
    const __m128i colours = eight_from(0);
    uint64_t eight;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&eight), pixels(colours, colours));
    const auto head = static_cast<uint32_t>(eight);
    const auto tail = static_cast<uint32_t>(eight >> (8 * (last - 3)));
    std::memcpy(p, &head, 4);
    std::memcpy(p + last - 3, &tail, 4);
    return;
  }
  const uint32_t n = last + 1;
  const auto sixteen_from = [&](uint32_t k) {
    const __m128i colours = eight_from(k);
    return pixels(colours, _mm_add_epi16(colours, _mm_slli_epi16(step, 3)));
  };
  if (n >= 16) {
    uint32_t k = 0;
    for (; k + 16 <= n; k += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + k), sixteen_from(k));
    if (k < n) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 16), sixteen_from(n - 16));
    return;
  }
  // 9 to 15 pixels: the last 8 are bytes n - 8 to n - 1 of the sixteen.
  alignas(16) uint8_t sixteen[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(sixteen), sixteen_from(0));
  std::memcpy(p, sixteen, 8);
  std::memcpy(p + n - 8, sixteen + n - 8, 8);
}

inline void gouraud_span(uint8_t* row, uint16_t x1, uint8_t c1, uint16_t x2, uint8_t c2) {
  gouraud_span_sse2(row, x1, c1, x2, c2);
}

#else

inline void gouraud_span(uint8_t* row, uint16_t x1, uint8_t c1, uint16_t x2, uint8_t c2) {
  gouraud_span_portable(row, x1, c1, x2, c2);
}

#endif
