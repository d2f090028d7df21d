#include "tools/effects/indexed_picture.hpp"

#include <stdexcept>
#include <string>

#include "host/dump/png_write.h"

namespace effects {

indexed_picture::indexed_picture(int width, int height, std::uint8_t background,
                                 const palette& colours)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * height, background),
      colours_(colours) {}

void indexed_picture::put(int x, int y, std::uint8_t index) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = index;
}

void indexed_picture::paste(const std::uint8_t* pixels, int width, int height, int x, int y) {
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      put(x + column, y + row, pixels[static_cast<std::size_t>(row) * width + column]);
}

void indexed_picture::strip(int from, int to, int box_width, int box_height, int x, int y) {
  for (int entry = from; entry <= to; ++entry)
    for (int row = 0; row < box_height; ++row)
      for (int column = 0; column < box_width; ++column)
        put(x + (entry - from) * box_width + column, y + row, static_cast<std::uint8_t>(entry));
}

std::vector<std::uint8_t> indexed_picture::encode() const {
  std::uint8_t plte[768];
  for (int i = 0; i < 256; ++i) {
    plte[3 * i] = colours_[i].r;
    plte[3 * i + 1] = colours_[i].g;
    plte[3 * i + 2] = colours_[i].b;
  }
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!png_encode_indexed(pixels_.data(), width_, height_, plte, &bytes, &error))
    throw std::runtime_error("PNG encoding failed: " + error);
  return bytes;
}

}  // namespace effects
