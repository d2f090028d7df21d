#include "host/window/row_blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void row_blend_portable(const uint32_t* a, const uint32_t* b, uint32_t* out, int n, uint32_t k) {
  const uint32_t v = 256 - k;
  for (int x = 0; x < n; ++x) {
    const uint32_t p = a[x], q = b[x];
    const uint32_t rb = (((p & 0x00FF00FFu) * v + (q & 0x00FF00FFu) * k) >> 8) & 0x00FF00FFu;
    const uint32_t ga = (((p >> 8) & 0x00FF00FFu) * v + ((q >> 8) & 0x00FF00FFu) * k) & 0xFF00FF00u;
    out[x] = rb | ga;
  }
}

void row_blend_each_portable(const uint32_t* a, const uint32_t* b, uint32_t* out, int n,
                             const uint16_t* k) {
  for (int x = 0; x < n; ++x) row_blend_portable(a + x, b + x, out + x, 1, k[x]);
}

#if defined(__SSE2__)
namespace {

// Four pixels of a and b blended into out, each channel widened to 16 bits:
// a * (256 - k) + b * k is at most 255 * 256, so neither the products nor
// their sum overflow. The weights are per channel, of the first two pixels
// in the low halves (wa_lo, wb_lo), of the last two in the high ones.
void blend4(const uint32_t* a, const uint32_t* b, uint32_t* out, __m128i wa_lo, __m128i wb_lo,
            __m128i wa_hi, __m128i wb_hi) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  const __m128i lo =
      _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), wa_lo),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(q, zero), wb_lo)),
                     8);
  const __m128i hi =
      _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), wa_hi),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(q, zero), wb_hi)),
                     8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
}

}  // namespace
#endif

void row_blend(const uint32_t* a, const uint32_t* b, uint32_t* out, int n, uint32_t k) {
#if defined(__SSE2__)
  const __m128i wa = _mm_set1_epi16(static_cast<short>(256 - k));
  const __m128i wb = _mm_set1_epi16(static_cast<short>(k));
  int x = 0;
  for (; x + 4 <= n; x += 4) blend4(a + x, b + x, out + x, wa, wb, wa, wb);
  row_blend_portable(a + x, b + x, out + x, n - x, k);
#else
  row_blend_portable(a, b, out, n, k);
#endif
}

void row_blend_each(const uint32_t* a, const uint32_t* b, uint32_t* out, int n, const uint16_t* k) {
#if defined(__SSE2__)
  const __m128i full = _mm_set1_epi16(256);
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    // Four weights, each spread over its pixel's four channels.
    const __m128i w = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k + x));
    const __m128i pairs = _mm_unpacklo_epi16(w, w);
    const __m128i wb_lo = _mm_unpacklo_epi32(pairs, pairs);
    const __m128i wb_hi = _mm_unpackhi_epi32(pairs, pairs);
    blend4(a + x, b + x, out + x, _mm_sub_epi16(full, wb_lo), wb_lo, _mm_sub_epi16(full, wb_hi),
           wb_hi);
  }
  row_blend_each_portable(a + x, b + x, out + x, n - x, k + x);
#else
  row_blend_each_portable(a, b, out, n, k);
#endif
}
