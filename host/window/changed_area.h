#pragma once
// What a new scan-out changes on screen, so that a window redraws only that.

#include <cstdint>

#include "framework/vga.h"
#include "host/window/change_map.h"
#include "host/window/pixel_rect.h"

// The display as one scan-out sees it.
struct display_state {
  int mode = -1;                    // -1: nothing shown yet
  const uint8_t* pixels = nullptr;  // vga_bytes, the frame buffer
  const vga_rgb* dac = nullptr;     // 256 entries
};

// The part of the 320x200 picture that differs between was and now: all
// of it when the mode or any colour table entry changed (used by a pixel
// or not), else the smallest rectangle holding every pixel that changed;
// empty when nothing did.
pixel_rect changed_area(const display_state& was, const display_state& now);
// The same rectangle, and in groups the groups of columns that changed in
// each row: every group when the colours or the mode changed.
pixel_rect changed_area(const display_state& was, const display_state& now, change_map* groups);

// The smallest rectangle holding every pixel that differs between two
// 320x200 pictures of colour indices; empty when none does.
pixel_rect changed_pixels(const uint8_t* was, const uint8_t* now);
// The same rectangle, and the changed groups row by row into groups.
pixel_rect changed_pixels(const uint8_t* was, const uint8_t* now, change_map* groups);
