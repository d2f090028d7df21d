#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "text/coverage.h"

namespace images {

// The generators draw text and shapes as the stroke font's coverage maps.
using text::Coverage;
using text::make_coverage;

struct Rgb8 {
  std::uint8_t r = 0, g = 0, b = 0;
};

// A palette-indexed picture. The palette's component range depends on the
// file it goes into: 8-bit for the texture, 6-bit for the SCI/dgf pictures.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::array<Rgb8, 256> palette{};
};

// A true-colour working picture, components 0..1, three floats a pixel.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<float> rgb;
};

enum class FileKind { tga, sci };

// One generated file: its name, its picture and the layout it is written in.
struct Picture {
  std::string file;
  FileKind kind = FileKind::sci;
  IndexedImage image;
};

IndexedImage make_indexed(int width, int height);
RgbImage make_rgb(int width, int height);

}  // namespace images
