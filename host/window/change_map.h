#pragma once
// Which pixels of the 320x200 picture changed, finer than one rectangle:
// for each row, a bit for each group of change_group_width columns that
// holds a changed pixel (bit g: columns g * change_group_width onwards).
// A window redraws only the groups marked, and leaves the rest of its
// picture as it was; a rectangle holding a moving shape or a part of the
// screen is mostly unchanged groups.

#include <cstdint>

#include "framework/vga.h"
#include "host/window/pixel_rect.h"

inline constexpr int change_group_width = 8;
inline constexpr int change_groups = vga_width / change_group_width;
static_assert(change_groups * change_group_width == vga_width && change_groups <= 64);

struct change_map {
  uint64_t rows[vga_height] = {};
};

// Every group of every row.
inline constexpr uint64_t change_row_all = (uint64_t{1} << change_groups) - 1;
void change_map_all(change_map* map);
