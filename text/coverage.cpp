#include "text/coverage.h"

#include <cstddef>

namespace text {

Coverage make_coverage(int width, int height) {
  Coverage cover;
  cover.width = width;
  cover.height = height;
  cover.value.assign(static_cast<std::size_t>(width) * height, 0.0f);
  return cover;
}

}  // namespace text
