#include "host/window/letterbox.h"

pixel_rect letterbox(int w, int h) {
  pixel_rect r;
  if (w * 3 > h * 4) {
    // Wider than 4:3: the full height, bars left and right.
    r.h = h;
    r.w = h * 4 / 3;
  } else {
    r.w = w;
    r.h = w * 3 / 4;
  }
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}
