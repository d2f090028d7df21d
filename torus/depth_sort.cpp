#include "torus/depth_sort.h"

#include <cstring>
#include <utility>

namespace {

// How far a face lies in front of the farthest one: sorting by it from 0
// up is sorting far to near. Taken modulo 2^32, it is exact for any two
// 32-bit depths.
uint32_t nearness(const face_3d* f, int32_t farthest) {
  return static_cast<uint32_t>(farthest) - static_cast<uint32_t>(f->z);
}

constexpr uint32_t digit_bits = 8;
constexpr uint32_t digit_values = 1u << digit_bits;
constexpr uint32_t max_digits = 32 / digit_bits;

}  // namespace

// A least-significant-digit radix sort on the nearness, one counting pass
// per 8-bit digit that the spread of depths needs (two for the show's
// tori, whose faces lie within a few thousand units). Each pass puts the
// faces of one digit in the order they come, so it is stable, and so is
// the whole sort.
void depth_sort(face_3d** list, uint32_t count, face_3d** scratch) {
  if (count < 2) return;
  int32_t farthest = list[0]->z, nearest = list[0]->z;
  for (uint32_t i = 1; i < count; ++i) {
    const int32_t z = list[i]->z;
    if (z > farthest) farthest = z;
    if (z < nearest) nearest = z;
  }
  const uint32_t spread = static_cast<uint32_t>(farthest) - static_cast<uint32_t>(nearest);
  uint32_t digits = 0;
  while (digits < max_digits && (spread >> (digit_bits * digits)) != 0) ++digits;
  if (digits == 0) return;  // every depth the same: the list order stands

  uint32_t starts[max_digits][digit_values] = {};
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t key = nearness(list[i], farthest);
    for (uint32_t d = 0; d < digits; ++d) ++starts[d][(key >> (digit_bits * d)) & 0xFF];
  }
  for (uint32_t d = 0; d < digits; ++d) {
    uint32_t sum = 0;
    for (uint32_t v = 0; v < digit_values; ++v) sum += std::exchange(starts[d][v], sum);
  }

  face_3d** from = list;
  face_3d** to = scratch;
  for (uint32_t d = 0; d < digits; ++d) {
    const uint32_t shift = digit_bits * d;
    for (uint32_t i = 0; i < count; ++i) {
      face_3d* const f = from[i];
      to[starts[d][(nearness(f, farthest) >> shift) & 0xFF]++] = f;
    }
    std::swap(from, to);
  }
  if (from != list) std::memcpy(list, from, count * sizeof *list);
}
