#pragma once
// Where the 4:3 picture goes in a window of any shape.

#include "host/window/pixel_rect.h"

// The largest 4:3 rectangle in w x h, centred. Its sides are rounded down,
// so a window only a pixel or so across gets an empty one.
pixel_rect letterbox(int w, int h);
