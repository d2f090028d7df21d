#include "pictures/smooth.h"

#include <algorithm>

#include "framework/cpu_features.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr int width = 320;
constexpr int first_row = 1, last_row = 198;
constexpr int first_column = 1, last_column = 316;

// floor(s / 8), less 1 unless that is 0, is max(s - 8, 0) / 8.

#if defined(__SSE2__)

// In place, a pixel takes the new values of its left neighbour and the
// three above it, so along a row the pass is a chain, one pixel after the
// other. But all four have a smaller x + 2y than the pixel (left and
// up-right by 1, up by 2, up-left by 3) and the four it takes old values
// of a larger one (right and down-left by 1, down by 2, down-right by 3):
// pixels with the same x + 2y do not depend on one another. So the image
// is copied skewed, pixel (y, x) to step x + 2y, lane y, and the steps are
// done in order, each for all its lanes at once, sixteen to a vector.
//
// Rows go in bands of sixteen lanes, 13 bands covering rows 0-207.
constexpr int bands = 13;
constexpr int lanes = bands * 16;
// Steps 0 to 735: band b spans steps 32b to 32b + 351, whole blocks of 16.
constexpr int band_steps = 352;
constexpr int steps = 2 * 16 * (bands - 1) + band_steps;

// The image with a margin of 32 columns each side and rows 200-207 below,
// so that every block read for the skewed copy stays inside it.
constexpr int margin = 32;
constexpr int pitch = width + 2 * margin;
alignas(16) uint8_t framed[lanes * pitch];
// The skewed copy, step by step, after a lead of one vector: the first
// step's neighbours one lane up are read from just before it.
alignas(16) uint8_t skewed[16 + steps * lanes];

uint8_t* framed_at(int y, int x) { return framed + y * pitch + margin + x; }
uint8_t* skewed_at(int t, int y) { return skewed + 16 + t * lanes + y; }

// For a vector of n lanes (16 or 32), loaded from 32 - k: lanes j >= k
// set; from 31 - k: lanes j <= k set (k 0 to n - 1).
constexpr auto lanes_mask(bool from) {
  struct {
    alignas(32) uint8_t bytes[64];
  } m{};
  for (int i = 0; i < 64; ++i) m.bytes[i] = (i >= 32) == from ? 0xFF : 0;
  return m;
}
constexpr auto lanes_from = lanes_mask(true), lanes_to = lanes_mask(false);

__m128i load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Rows y0 to y1 of 320 bytes, between images of pitch from_pitch and
// to_pitch.
void copy_rows(const uint8_t* from, int from_pitch, uint8_t* to, int to_pitch, int y0, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = 0; x < width; x += 16)
      store(to + y * to_pitch + x, load(from + y * from_pitch + x));
}

// Transposes 16 rows of 16 bytes in place: row i of the result is column i.
// Four rounds interleave each vector with the one 8 further on, in units of
// 1, 2, 4 and 8 bytes; taking the rows in bit-reversed order makes the
// result come out in order. Always inlined: called, the block goes through
// memory on the way in and out (a tenth of the pass's time).
[[gnu::always_inline]] inline void transpose(__m128i m[16]) {
  constexpr int reversed[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
  __m128i a[16], b[16];
  for (int i = 0; i < 16; ++i) a[i] = m[reversed[i]];
  for (int i = 0; i < 8; ++i) {
    b[2 * i] = _mm_unpacklo_epi8(a[i], a[i + 8]);
    b[2 * i + 1] = _mm_unpackhi_epi8(a[i], a[i + 8]);
  }
  for (int i = 0; i < 8; ++i) {
    a[2 * i] = _mm_unpacklo_epi16(b[i], b[i + 8]);
    a[2 * i + 1] = _mm_unpackhi_epi16(b[i], b[i + 8]);
  }
  for (int i = 0; i < 8; ++i) {
    b[2 * i] = _mm_unpacklo_epi32(a[i], a[i + 8]);
    b[2 * i + 1] = _mm_unpackhi_epi32(a[i], a[i + 8]);
  }
  for (int i = 0; i < 8; ++i) {
    m[2 * i] = _mm_unpacklo_epi64(b[i], b[i + 8]);
    m[2 * i + 1] = _mm_unpackhi_epi64(b[i], b[i + 8]);
  }
}

// The skewed copy is made and put back block by block: the block of band b
// at steps t..t+15 is row 16b + j from column t - 2(16b + j), j = 0-15.

// Where the skewed copy reads row y from. Columns beyond the row's ends go
// to cells that are no pixel, so any bytes do: rows 1-198 are read from
// the heat image itself, their neighbours standing in for the margins;
// rows 0 and 199, whose margins would fall outside the image, and rows
// 200-207 come from the framed image.
const uint8_t* source_row(const uint8_t* heat, int y) {
  return y >= first_row && y <= last_row ? heat + y * width : framed_at(y, 0);
}

void skew(const uint8_t* heat) {
  copy_rows(heat, width, framed_at(0, 0), pitch, 0, 0);
  copy_rows(heat, width, framed_at(0, 0), pitch, 199, 199);
  for (int band = 0; band < bands; ++band) {
    const int y0 = 16 * band;
    for (int t = 2 * y0; t < 2 * y0 + band_steps; t += 16) {
      __m128i m[16];
      for (int j = 0; j < 16; ++j) m[j] = load(source_row(heat, y0 + j) + t - 2 * (y0 + j));
      transpose(m);
      for (int k = 0; k < 16; ++k) store(skewed_at(t + k, y0), m[k]);
    }
  }
}

// Back into the framed image: written straight to the heat image, the
// blocks would also write their cells beyond the row ends over pixels of
// the rows next to them.
void unskew() {
  for (int band = 0; band < bands; ++band) {
    const int y0 = 16 * band;
    for (int t = 2 * y0; t < 2 * y0 + band_steps; t += 16) {
      __m128i m[16];
      for (int k = 0; k < 16; ++k) m[k] = load(skewed_at(t + k, y0));
      transpose(m);
      for (int j = 0; j < 16; ++j) store(framed_at(y0 + j, t - 2 * (y0 + j)), m[j]);
    }
  }
}

// Step t of the pass on the skewed copy: its lanes y0 to y1 (the pixels of
// rows 1-198 and columns 1-316 at that step), and lane 0 of it and of the
// steps before it (new values) and after it (old values).
struct pass_step {
  int y0, y1;
  uint8_t* here;
  const uint8_t *back1, *back2, *back3, *on1, *on2, *on3;
};

pass_step pass_step_at(int t) {
  uint8_t* const here = skewed_at(t, 0);
  return {std::max(first_row, (t - last_column + 1) / 2),
          std::min(last_row, (t - first_column) / 2),
          here,
          here - lanes,
          here - 2 * lanes,
          here - 3 * lanes,
          here + lanes,
          here + 2 * lanes,
          here + 3 * lanes};
}

// One step of the pass: lanes y0 to y1 are smoothed, the other lanes of
// the vectors touched are written back as they were.
void smooth_step(int t) {
  const auto [y0, y1, here, back1, back2, back3, on1, on2, on3] = pass_step_at(t);
  const __m128i zero = _mm_setzero_si128();
  const __m128i eight = _mm_set1_epi16(8);
  for (int y = y0 & ~15; y <= y1; y += 16) {
    // Left (y, x - 1) is step t - 1, lane y; up-left, up and up-right
    // (y - 1, x - 1 .. x + 1) are steps t - 3 .. t - 1, lane y - 1; right
    // is step t + 1, lane y; down-left, down and down-right are steps
    // t + 1 .. t + 3, lane y + 1.
    const __m128i n[8] = {load(back1 + y),     load(back3 + y - 1), load(back2 + y - 1),
                          load(back1 + y - 1), load(on1 + y),       load(on1 + y + 1),
                          load(on2 + y + 1),   load(on3 + y + 1)};
    __m128i low = _mm_unpacklo_epi8(n[0], zero), high = _mm_unpackhi_epi8(n[0], zero);
    for (int i = 1; i < 8; ++i) {
      low = _mm_add_epi16(low, _mm_unpacklo_epi8(n[i], zero));
      high = _mm_add_epi16(high, _mm_unpackhi_epi8(n[i], zero));
    }
    low = _mm_srli_epi16(_mm_subs_epu16(low, eight), 3);
    high = _mm_srli_epi16(_mm_subs_epu16(high, eight), 3);
    const __m128i smoothed = _mm_packus_epi16(low, high);
    const int from = std::max(y0 - y, 0), to = std::min(y1 - y, 15);
    const __m128i inside =
        _mm_and_si128(load(lanes_from.bytes + 32 - from), load(lanes_to.bytes + 31 - to));
    const __m128i old = load(here + y);
    store(here + y, _mm_or_si128(_mm_and_si128(inside, smoothed), _mm_andnot_si128(inside, old)));
  }
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] __m256i load32(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// smooth_step on 32 lanes at a time. The last vector of a step reaches past
// its 208 lanes into the next step's, whose old values it writes back
// unchanged.
[[gnu::target("avx2")]] void smooth_step_32(int t) {
  const auto [y0, y1, here, back1, back2, back3, on1, on2, on3] = pass_step_at(t);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i eight = _mm256_set1_epi16(8);
  for (int y = y0 & ~31; y <= y1; y += 32) {
    const __m256i n[8] = {load32(back1 + y),     load32(back3 + y - 1), load32(back2 + y - 1),
                          load32(back1 + y - 1), load32(on1 + y),       load32(on1 + y + 1),
                          load32(on2 + y + 1),   load32(on3 + y + 1)};
    // Unpacked within each 128-bit half and packed back the same way, so
    // the lanes come out where they went in.
    __m256i low = _mm256_unpacklo_epi8(n[0], zero), high = _mm256_unpackhi_epi8(n[0], zero);
    for (int i = 1; i < 8; ++i) {
      low = _mm256_add_epi16(low, _mm256_unpacklo_epi8(n[i], zero));
      high = _mm256_add_epi16(high, _mm256_unpackhi_epi8(n[i], zero));
    }
    low = _mm256_srli_epi16(_mm256_subs_epu16(low, eight), 3);
    high = _mm256_srli_epi16(_mm256_subs_epu16(high, eight), 3);
    const __m256i smoothed = _mm256_packus_epi16(low, high);
    const int from = std::max(y0 - y, 0), to = std::min(y1 - y, 31);
    const __m256i inside =
        _mm256_and_si256(load32(lanes_from.bytes + 32 - from), load32(lanes_to.bytes + 31 - to));
    const __m256i old = load32(here + y);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(here + y),
                        _mm256_blendv_epi8(old, smoothed, inside));
  }
}

#endif

// The steps of the pass, with vectors of sixteen lanes, or with AVX2 of
// thirty-two: the same sums on twice the lanes an instruction, for the
// smoothing's half of the frame (the skewed copy and its way back stay
// sixteen lanes wide).
void smooth_steps() {
  constexpr int first_step = first_column + 2 * first_row, last_step = last_column + 2 * last_row;
#if defined(__x86_64__)
  if (cpu_has_avx2()) {
    for (int t = first_step; t <= last_step; ++t) smooth_step_32(t);
    return;
  }
#endif
  for (int t = first_step; t <= last_step; ++t) smooth_step(t);
}

#endif

}  // namespace

#if defined(__SSE2__)

void smooth_heat(uint8_t* heat) {
  skew(heat);
  smooth_steps();
  unskew();
  // Columns 0 and 317-319 come back as they went.
  copy_rows(framed_at(0, 0), pitch, heat, width, first_row, last_row);
}

#else

// Without vector registers, row by row: everything but the left neighbour
// is known before a row starts (the row above is finished, the row below
// and the pixel to the right are not yet touched), so those seven are
// summed for the whole row first and only the left neighbour is left to
// the chain along the row.
void smooth_heat(uint8_t* heat) {
  constexpr int columns = last_column - first_column + 1;
  int16_t rest[columns];  // the seven neighbours' sum less 8
  for (int y = first_row; y <= last_row; ++y) {
    uint8_t* row = heat + y * width;
    const uint8_t* up = row - width;
    const uint8_t* down = row + width;
    for (int i = 0; i < columns; ++i)
      rest[i] = static_cast<int16_t>(up[i] + up[i + 1] + up[i + 2] + down[i] + down[i + 1] +
                                     down[i + 2] + row[i + 2] - 8);
    int left = row[0];
    for (int i = 0; i < columns; ++i) {
      left = std::max(rest[i] + left, 0) >> 3;
      row[first_column + i] = static_cast<uint8_t>(left);
    }
  }
}

#endif
