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

}  // namespace images
