#include "torus/depth_sort.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "torus/face_list.h"

namespace {

// Short runs are sorted in place first; insertion beats merging on them.
constexpr uint32_t run_length = 16;

void insertion_sort(face_3d** first, face_3d** last) {
  for (face_3d** i = first + 1; i < last; ++i) {
    face_3d* const f = *i;
    face_3d** j = i;
    // Stop at an equal depth, so the later face stays behind it.
    for (; j > first && sort(j - 1, &f) > 0; --j) *j = *(j - 1);
    *j = f;
  }
}

// Merges the sorted runs from[lo, mid) and from[mid, hi) into to[lo, hi).
// On a tie the left run's face goes first, which keeps the sort stable.
void merge(face_3d* const* from, uint32_t lo, uint32_t mid, uint32_t hi, face_3d** to) {
  uint32_t i = lo, j = mid, k = lo;
  while (i < mid && j < hi) to[k++] = sort(&from[j], &from[i]) < 0 ? from[j++] : from[i++];
  while (i < mid) to[k++] = from[i++];
  while (j < hi) to[k++] = from[j++];
}

}  // namespace

void depth_sort(face_3d** list, uint32_t count, face_3d** scratch) {
  for (uint32_t lo = 0; lo < count; lo += run_length)
    insertion_sort(list + lo, list + std::min(lo + run_length, count));

  face_3d** from = list;
  face_3d** to = scratch;
  for (uint32_t width = run_length; width < count; width *= 2) {
    for (uint32_t lo = 0; lo < count; lo += 2 * width) {
      const uint32_t mid = std::min(lo + width, count);
      const uint32_t hi = std::min(lo + 2 * width, count);
      merge(from, lo, mid, hi, to);
    }
    std::swap(from, to);
  }
  if (from != list) std::memcpy(list, from, count * sizeof *list);
}
