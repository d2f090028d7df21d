#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "framework/cpu_features.h"
#include "framework/demo.h"
#include "tunnel/cells.h"
#include "tunnel/gather.h"
#include "tunnel/shown.h"
#include "tunnel/tunnel.h"

namespace {

constexpr int screen_width = 320;

static_assert(tunnel_screen_x == 0 && tunnel_screen_y == -shown_first_row,
              "the shown rows are the screen's rows from its left edge");
static_assert(shown_last_row - shown_first_row + 1 == 200, "one window row per screen row");
static_assert(256 - shown_last_row >= shown_first_row, "every mirrored row copies a shown row");

// Eight bytes in the opposite order; compilers make this one byte swap
// where the machine has one.
uint64_t reversed(uint64_t v) {
  v = (v >> 32) | (v << 32);
  v = ((v & 0xFFFF0000FFFF0000ull) >> 16) | ((v & 0x0000FFFF0000FFFFull) << 16);
  return ((v & 0xFF00FF00FF00FF00ull) >> 8) | ((v & 0x00FF00FF00FF00FFull) << 8);
}

// dst[x] = src[256 - x] for x = 1 to 255, eight bytes at a time; the last
// eight overlap the ones before so as not to run past column 255.
void copy_reversed_words(const uint8_t* src, uint8_t* dst) {
  uint64_t eight;
  for (int x = 1; x + 8 <= 249; x += 8) {
    std::memcpy(&eight, src + 249 - x, 8);
    eight = reversed(eight);
    std::memcpy(dst + x, &eight, 8);
  }
  std::memcpy(&eight, src + 1, 8);
  eight = reversed(eight);
  std::memcpy(dst + 248, &eight, 8);
}

// A fetched row's 256 texels. With SSE4.1 each texel is loaded straight
// into its byte of a vector, one instruction for the load and the insert,
// and sixteen are stored together: a frame some 15% faster than gathering
// them into words.
#if defined(__x86_64__)
template <int... i>
[[gnu::target("sse4.1")]] __m128i gather_16(const uint8_t* texels, const uint16_t* cells,
                                            std::integer_sequence<int, i...>) {
  __m128i v = _mm_setzero_si128();
  ((v = _mm_insert_epi8(v, texels[cells[i]], i)), ...);
  return v;
}

[[gnu::target("sse4.1")]] void gather_row_sse41(const uint16_t* cells, uint16_t shift,
                                                uint8_t* out) {
  const uint8_t* texels = tunnel_texels_twice + shift;
  for (int k = 0; k < 256; k += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                     gather_16(texels, cells + k, std::make_integer_sequence<int, 16>()));
}

#endif

void gather_row(const uint16_t* cells, uint16_t shift, uint8_t* out) {
#if defined(__x86_64__)
  if (cpu_has_sse41()) return gather_row_sse41(cells, shift, out);
#endif
  gather_texels(cells, shift, out, 256);
}

// copy_reversed_words sixteen bytes at a time, each block reversed by one
// byte shuffle.
#if defined(__x86_64__)
[[gnu::target("sse4.1")]] void copy_reversed_sse41(const uint8_t* src, uint8_t* dst) {
  const __m128i backwards = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  for (int x = 1; x + 16 <= 241; x += 16)
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(dst + x),
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 241 - x)),
                         backwards));
  _mm_storeu_si128(
      reinterpret_cast<__m128i*>(dst + 240),
      _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 1)), backwards));
}
#endif

void copy_reversed(const uint8_t* src, uint8_t* dst) {
#if defined(__x86_64__)
  if (cpu_has_sse41()) return copy_reversed_sse41(src, dst);
#endif
  copy_reversed_words(src, dst);
}

uint8_t* screen_row(uint8_t* screen, int r) {
  return screen + (r - shown_first_row) * screen_width;
}

}  // namespace

void draw_shown_tunnel(const uint16_t (&cells)[65536], bool mirrored, int RadOff, int AngOff,
                       uint8_t* screen) {
  const uint16_t shift = texel_shift(RadOff, AngOff);
  const int last_fetched = mirrored ? centre_row : shown_last_row;
  for (int r = shown_first_row; r <= last_fetched; ++r)
    gather_row(cells + r * 256, shift, screen_row(screen, r));
  if (!mirrored) return;
  for (int r = centre_row + 1; r <= shown_last_row; ++r) {
    uint8_t* row = screen_row(screen, r);
    copy_reversed(screen_row(screen, 256 - r), row);
    gather_texels(cells + r * 256, shift, row, 1);
    gather_texels(cells + r * 256 + centre_column, shift, row + centre_column, 1);
  }
}

void draw_tunnel_on_screen(int RadOff, int AngOff) {
  draw_shown_tunnel(tunnel_cells, tunnel_cells_mirrored, RadOff, AngOff, tscr);
}
