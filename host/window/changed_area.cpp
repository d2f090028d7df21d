/*
 * Finds what differs between two displays, as one bounding rectangle and as a mask of column
 * groups per row. A mode or colour change marks everything; otherwise the pixels are compared row
 * by row. The overloads without a map pass a scratch one and drop it.
 */
#include "host/window/changed_area.h"

#include <bit>
#include <cstring>

pixel_rect changed_area(const display_state& was, const display_state& now) {
  change_map groups;
  return changed_area(was, now, &groups);
}

pixel_rect changed_area(const display_state& was, const display_state& now, change_map* groups) {
  // The mode is tested first: a state with nothing shown yet has null pointers, and a differing
  // mode returns before they are read.
  if (now.mode != was.mode || std::memcmp(now.dac, was.dac, 256 * sizeof(vga_rgb)) != 0) {
    change_map_all(groups);
    return {0, 0, vga_width, vga_height};
  }
  return changed_pixels(was.pixels, now.pixels, groups);
}

pixel_rect changed_pixels(const uint8_t* was, const uint8_t* now) {
  change_map groups;
  return changed_pixels(was, now, &groups);
}

namespace {

// The groups of one row that differ: a group of eight pixels is compared
// as one 64-bit word.
static_assert(change_group_width == sizeof(uint64_t));
uint64_t changed_groups(const uint8_t* a, const uint8_t* b) {
  uint64_t mask = 0;
  for (int g = 0; g < change_groups; ++g) {
    uint64_t p, q;
    std::memcpy(&p, a + g * change_group_width, sizeof p);
    std::memcpy(&q, b + g * change_group_width, sizeof q);
    mask |= uint64_t{p != q} << g;
  }
  return mask;
}

}  // namespace

pixel_rect changed_pixels(const uint8_t* was, const uint8_t* now, change_map* groups) {
  int top = vga_height, bottom = -1, left = vga_width, right = -1;
  for (int y = 0; y < vga_height; ++y) {
    const uint8_t* a = was + y * vga_width;
    const uint8_t* b = now + y * vga_width;
    // Besides being quick, this guarantees a nonzero mask below; a zero one would put the column
    // searches outside the row.
    if (std::memcmp(a, b, vga_width) == 0) {
      groups->rows[y] = 0;
      continue;
    }
    const uint64_t mask = changed_groups(a, b);
    groups->rows[y] = mask;
    if (top == vga_height) top = y;
    bottom = y;
    // The row's first and last changed pixels lie in its first and last
    // changed groups.
    int l = std::countr_zero(mask) * change_group_width;
    // With groups 2 and 5 marked, the searches start at columns 16 and 47 and move inwards. Each
    // stops inside its group, which holds a differing pixel.
    int r = (63 - std::countl_zero(mask)) * change_group_width + change_group_width - 1;
    while (a[l] == b[l]) ++l;
    while (a[r] == b[r]) --r;
    if (l < left) left = l;
    if (r > right) right = r;
  }
  // No row differed, so the bounds still hold their starting values.
  if (bottom < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}
