#include "tests/support/flash_check.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// sRGB to linear light, per 8-bit value.
const std::array<double, 256>& linear_table() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (int v = 0; v < 256; ++v) {
      const double c = v / 255.0;
      t[v] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return t;
  }();
  return table;
}

struct light {
  double luminance;
  double red;  // (R - G - B) * 320 from 0, where the colour is saturated red
  bool saturated_red;
};

light light_of(const uint8_t* p) {
  const std::array<double, 256>& lin = linear_table();
  const double r = lin[p[0]], g = lin[p[1]], b = lin[p[2]];
  const bool saturated = r + g + b > 0 && r / (r + g + b) >= 0.8;
  const double red = (r - g - b) * 320;
  return {0.2126 * r + 0.7152 * g + 0.0722 * b, red > 0 ? red : 0, saturated};
}

int way(int up, int down, int pixels) {
  const int quarter = (pixels + 3) / 4;
  if (up < quarter && down < quarter) return 0;
  return up >= down ? 1 : -1;
}

}  // namespace

flash_change flash_change_between(const uint8_t* before, const uint8_t* after, int pixels) {
  int up = 0, down = 0, red_up = 0, red_down = 0;
  for (int i = 0; i < pixels; ++i) {
    const light a = light_of(before + 3 * i), b = light_of(after + 3 * i);
    const double step = b.luminance - a.luminance;
    const double darker = step > 0 ? a.luminance : b.luminance;
    if (std::fabs(step) >= 0.1 && darker < 0.8) ++(step > 0 ? up : down);
    const double red_step = b.red - a.red;
    if ((a.saturated_red || b.saturated_red) && std::fabs(red_step) > 20)
      ++(red_step > 0 ? red_up : red_down);
  }
  return {way(up, down, pixels), way(red_up, red_down, pixels)};
}

int flash_most_in_window(const std::vector<int>& edges, size_t window) {
  int most = 0;
  for (size_t first = 0; first < edges.size(); ++first) {
    // The edges of the run in order: each change that does not continue
    // the one right before it. A flash is an edge and the next edge the
    // other way; an edge the same way takes the place of the one before.
    int flashes = 0, open = 0;
    const size_t end = std::min(edges.size(), first + window);
    for (size_t i = first; i < end; ++i) {
      const int e = edges[i];
      if (e == 0 || (i > first && edges[i - 1] == e)) continue;
      if (open == -e) {
        ++flashes;
        open = 0;
      } else {
        open = e;
      }
    }
    most = std::max(most, flashes);
  }
  return most;
}
