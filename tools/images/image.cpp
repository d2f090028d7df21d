#include "tools/images/image.hpp"

namespace images {

IndexedImage make_indexed(int width, int height) {
  IndexedImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  return image;
}

RgbImage make_rgb(int width, int height) {
  RgbImage image;
  image.width = width;
  image.height = height;
  image.rgb.assign(static_cast<std::size_t>(width) * height * 3, 0.0f);
  return image;
}

Coverage make_coverage(int width, int height) {
  Coverage cover;
  cover.width = width;
  cover.height = height;
  cover.value.assign(static_cast<std::size_t>(width) * height, 0.0f);
  return cover;
}

}  // namespace images
