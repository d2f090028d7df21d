#include "torus/depth_sort.h"

#include <bit>
#include <cstring>
#include <utility>

namespace {

// How far a depth lies in front of the farthest one: sorting by it from 0
// up is sorting far to near. Taken modulo 2^32, it is exact for any two
// 32-bit depths.
uint32_t nearness(int32_t z, int32_t farthest) {
  return static_cast<uint32_t>(farthest) - static_cast<uint32_t>(z);
}

// Spreads of depth up to 2^12 - 1 are sorted in one counting pass with a
// counter for every depth in the spread; wider ones in passes of 8-bit
// digits.
constexpr uint32_t one_pass_bits = 12;
constexpr uint32_t digit_bits = 8;
constexpr uint32_t max_digits = 32 / digit_bits;
constexpr uint32_t counters = 1u << one_pass_bits;
static_assert(max_digits << digit_bits <= counters);

// Digit d's counters are starts[d * values, (d + 1) * values), values
// being the counters of one digit. Kept here rather than on the stack: all
// 4096 of them are 16 KiB, a quarter of the 64 KiB stack that newer
// browser toolchains give a program by default.
uint32_t starts[counters];

}  // namespace

// A least-significant-digit radix sort on the nearness, one counting pass
// per digit: a single pass with a digit as wide as the spread of depths
// when that is at most 12 bits (the show's tori lie within 2000 units),
// else one pass per 8-bit digit the spread needs. Each pass puts the faces
// of one digit in the order they come, so it is stable, and so is the
// whole sort. Every face's depth is read once, into the work space beside
// its pointer: the list's faces lie scattered over memory, and after the
// first pass they come in no memory order at all.
void depth_sort(face_3d** list, uint32_t count, depth_entry* scratch) {
  if (count < 2) return;
  int32_t farthest = list[0]->z, nearest = list[0]->z;
  for (uint32_t i = 0; i < count; ++i) {
    face_3d* const f = list[i];
    const int32_t z = f->z;
    scratch[i] = {z, f};
    if (z > farthest) farthest = z;
    if (z < nearest) nearest = z;
  }
  const uint32_t bits = static_cast<uint32_t>(std::bit_width(nearness(nearest, farthest)));
  if (bits == 0) return;  // every depth the same: the list order stands
  const uint32_t width = bits <= one_pass_bits ? bits : digit_bits;
  const uint32_t digits = (bits + width - 1) / width;
  const uint32_t values = 1u << width;
  const uint32_t mask = values - 1;

  std::memset(starts, 0, digits * values * sizeof *starts);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t key = nearness(scratch[i].z, farthest);
    for (uint32_t d = 0; d < digits; ++d) ++starts[d * values + ((key >> (width * d)) & mask)];
  }
  for (uint32_t d = 0; d < digits; ++d) {
    uint32_t sum = 0;
    for (uint32_t v = 0; v < values; ++v) sum += std::exchange(starts[d * values + v], sum);
  }

  // The passes take turns between the two halves of the work space; the
  // last one puts the faces back into the list.
  depth_entry* from = scratch;
  depth_entry* to = scratch + count;
  for (uint32_t d = 0; d + 1 < digits; ++d) {
    const uint32_t shift = width * d;
    uint32_t* const digit_starts = starts + d * values;
    for (uint32_t i = 0; i < count; ++i)
      to[digit_starts[(nearness(from[i].z, farthest) >> shift) & mask]++] = from[i];
    std::swap(from, to);
  }
  const uint32_t shift = width * (digits - 1);
  uint32_t* const digit_starts = starts + (digits - 1) * values;
  for (uint32_t i = 0; i < count; ++i)
    list[digit_starts[(nearness(from[i].z, farthest) >> shift) & mask]++] = from[i].face;
}
