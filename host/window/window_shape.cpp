#include "host/window/window_shape.h"

#include <algorithm>

pixel_rect window_size_for(int w, int h) {
  // k * 320 <= 0.8 * w, in whole numbers: k * 1600 <= 4 * w.
  const int across = 4 * w / (5 * window_size_min_width);
  const int down = 4 * h / (5 * window_size_min_height);
  const int k = std::max(1, std::min(across, down));
  return {0, 0, k * window_size_min_width, k * window_size_min_height};
}
