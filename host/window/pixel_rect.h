#pragma once
// A rectangle of pixels: of the 320x200 picture, or of a window's surface.
// An empty one (w or h 0) stands for no pixels at all.

struct pixel_rect {
  int x = 0, y = 0, w = 0, h = 0;
};
