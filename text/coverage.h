#pragma once
// A coverage map: how much of each pixel a shape covers, 0..1 a pixel.

#include <vector>

namespace text {

struct Coverage {
  int width = 0;
  int height = 0;
  std::vector<float> value;
};

Coverage make_coverage(int width, int height);

}  // namespace text
