#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace effects {

// One 8-bit colour: what a figure's palette entry shows.
struct rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};
using palette = std::array<rgb, 256>;

// A palette-indexed picture for the documentation: tiles of the parts'
// buffers laid out on a background, under one 256-entry palette. A figure
// keeps the parts' own colour indices, so each is stored as the indexed PNG
// the project's frame writer makes.
class indexed_picture {
 public:
  indexed_picture(int width, int height, std::uint8_t background, const palette& colours);

  int width() const { return width_; }
  int height() const { return height_; }
  // Draws one pixel; a pixel outside the picture is left out.
  void put(int x, int y, std::uint8_t index);
  // Copies a width x height block of indices, rows one after the other,
  // with its top-left corner at (x, y).
  void paste(const std::uint8_t* pixels, int width, int height, int x, int y);
  // Each entry from..to of the palette as a box_width x box_height box, in
  // a row from (x, y).
  void strip(int from, int to, int box_width, int box_height, int x, int y);

  // The PNG file's bytes. Throws std::runtime_error when they cannot be made.
  std::vector<std::uint8_t> encode() const;

 private:
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
  palette colours_;
};

}  // namespace effects
