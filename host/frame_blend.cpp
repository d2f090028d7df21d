#include "host/frame_blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void frame_blend(const blend_source* sources, int count, uint8_t* rgb) {
  constexpr int row_bytes = vga_width * 3;
  uint32_t sum[row_bytes];
  for (int y = 0; y < vga_height; ++y) {
    for (uint32_t& s : sum) s = 32768;
    for (int i = 0; i < count; ++i) {
      const uint8_t* row = sources[i].pixels + y * vga_width;
      const uint8_t* palette = sources[i].palette;
      const uint32_t w = sources[i].weight;
      for (int x = 0; x < vga_width; ++x) {
        const uint8_t* c = palette + 3 * row[x];
        sum[3 * x] += w * c[0];
        sum[3 * x + 1] += w * c[1];
        sum[3 * x + 2] += w * c[2];
      }
    }
    uint8_t* out = rgb + y * row_bytes;
    for (int b = 0; b < row_bytes; ++b) out[b] = static_cast<uint8_t>(sum[b] >> 16);
  }
}

namespace {

// Per source and colour index, weight * channel in the four byte places
// of the packed pixel (0 where no colour goes). A channel's sum over the
// sources is below 2^24, so the four stay apart in 32 bits each.
struct weighted_palettes {
  alignas(16) uint32_t lane[frame_blend_packed_most][256][4];
  weighted_palettes(const blend_source* sources, int count, const pixel_layout& layout) {
    for (int i = 0; i < count; ++i)
      for (int c = 0; c < 256; ++c) {
        uint32_t* l = lane[i][c];
        l[0] = l[1] = l[2] = l[3] = 0;
        const uint8_t* rgb = sources[i].palette + 3 * c;
        const uint32_t w = sources[i].weight;
        l[layout.red_shift / 8] = w * rgb[0];
        l[layout.green_shift / 8] = w * rgb[1];
        l[layout.blue_shift / 8] = w * rgb[2];
      }
  }
};

uint32_t packed_at(const weighted_palettes& p, const blend_source* sources, int count, int at,
                   uint32_t always) {
  uint32_t sum[4] = {32768, 32768, 32768, 32768};
  for (int i = 0; i < count; ++i) {
    const uint32_t* l = p.lane[i][sources[i].pixels[at]];
    for (int b = 0; b < 4; ++b) sum[b] += l[b];
  }
  uint32_t out = always;
  for (int b = 0; b < 4; ++b) out |= (sum[b] >> 16) << (8 * b);
  return out;
}

}  // namespace

void frame_blend_packed_portable(const blend_source* sources, int count, const pixel_layout& layout,
                                 int x, int y, int w, int h, uint32_t* out) {
  if (w <= 0 || h <= 0 || count > frame_blend_packed_most) return;
  const weighted_palettes p(sources, count, layout);
  for (int row = y; row < y + h; ++row)
    for (int at = row * vga_width + x; at < row * vga_width + x + w; ++at)
      out[at] = packed_at(p, sources, count, at, layout.always);
}

#if defined(__SSE2__)
namespace {

// One pixel's four sums, rounded and brought down to 8 bits per 32-bit lane.
__m128i sums_at(const weighted_palettes& p, const blend_source* sources, int count, int at) {
  __m128i sum = _mm_set1_epi32(32768);
  for (int i = 0; i < count; ++i)
    sum = _mm_add_epi32(
        sum, _mm_load_si128(reinterpret_cast<const __m128i*>(p.lane[i][sources[i].pixels[at]])));
  return _mm_srli_epi32(sum, 16);
}

}  // namespace
#endif

void frame_blend_packed(const blend_source* sources, int count, const pixel_layout& layout, int x,
                        int y, int w, int h, uint32_t* out) {
#if defined(__SSE2__)
  if (w <= 0 || h <= 0 || count > frame_blend_packed_most) return;
  const weighted_palettes p(sources, count, layout);
  const __m128i always = _mm_set1_epi32(static_cast<int>(layout.always));
  for (int row = y; row < y + h; ++row) {
    int at = row * vga_width + x;
    const int end = at + w;
    // Four pixels' lanes narrowed to one byte each, in place.
    for (; at + 4 <= end; at += 4) {
      const __m128i low =
          _mm_packs_epi32(sums_at(p, sources, count, at), sums_at(p, sources, count, at + 1));
      const __m128i high =
          _mm_packs_epi32(sums_at(p, sources, count, at + 2), sums_at(p, sources, count, at + 3));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at),
                       _mm_or_si128(_mm_packus_epi16(low, high), always));
    }
    for (; at < end; ++at) out[at] = packed_at(p, sources, count, at, layout.always);
  }
#else
  frame_blend_packed_portable(sources, count, layout, x, y, w, h, out);
#endif
}
