#pragma once
// Picture files for the tests: made-up pictures written in the ".dgf"
// layout, and the show's own files read back.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/vga.h"

struct dgf_picture {
  std::vector<uint8_t> palette;  // 768 bytes: red, green, blue per entry
  std::vector<uint8_t> pixels;   // vga_bytes bytes
};

inline constexpr size_t dgf_file_bytes = 10 + 768 + vga_bytes;

// A picture of its own for each k: every pixel, every palette byte (full
// 8-bit values, which the DAC cuts to 6 bits) differs between pictures,
// and entry 255 is not white.
dgf_picture test_picture(int k);
// Writes the first bytes bytes of the picture's file.
void write_dgf(const std::string& path, const dgf_picture& p, size_t bytes = dgf_file_bytes);
dgf_picture read_dgf(const std::string& path);

// The colour table a still picture shows: its palette cut to 6 bits, entry
// 255 white.
std::vector<uint8_t> shown_palette(const dgf_picture& p);

// While it lives, the working directory is a new empty temporary directory,
// which goes away with it.
class scratch_dir {
 public:
  scratch_dir();
  ~scratch_dir();
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_, back_;
};
