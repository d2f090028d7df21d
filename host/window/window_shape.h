#pragma once
// How the window first opens: full screen, or a window of a given size or
// of the size chosen for the screen.

#include "host/window/pixel_rect.h"

struct window_shape {
  bool fullscreen = false;
  int width = 0;  // 0: chosen for the screen (window_size_for)
  int height = 0;
};

inline constexpr int window_size_min_width = 320;
inline constexpr int window_size_min_height = 240;
inline constexpr int window_size_max = 16384;

// The window's size on a screen whose usable part (without panels and
// docks) is w x h: the largest whole multiple of 320x240 that fits in 80% of
// it each way, so every pixel of the picture is a sharp block of the same
// size; 320x240 when not even that fits. Only width and height are set.
pixel_rect window_size_for(int w, int h);
