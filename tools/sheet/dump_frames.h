#pragma once
// Reading a frame dump: the list in frames.tsv and the frames' PNG files.

#include <cstdint>
#include <string>
#include <vector>

struct dump_row {
  uint64_t refresh = 0;
  std::string part;
  uint32_t step = 0;
  std::string file;  // relative to the dump's folder
};

// The rows of DIR/frames.tsv, in order. Throws std::runtime_error when the
// list cannot be read or a row is malformed.
std::vector<dump_row> read_frame_list(const std::string& dir);

struct rgb_frame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3
};

// Any PNG, indexed ones through their palette, as 8-bit RGB. Throws
// std::runtime_error when the file cannot be read.
rgb_frame read_png_rgb(const std::string& path);
void write_png_rgb(const std::string& path, const rgb_frame& frame);
