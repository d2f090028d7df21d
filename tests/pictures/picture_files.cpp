#include "tests/pictures/picture_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/framework/machine.h"

dgf_picture test_picture(int k) {
  dgf_picture p{std::vector<uint8_t>(768), std::vector<uint8_t>(vga_bytes)};
  for (size_t i = 0; i < p.palette.size(); ++i)
    p.palette[i] = static_cast<uint8_t>(i * (2 * k + 3) + 40 * k);
  p.palette[765] = 1;
  p.palette[766] = 2;
  p.palette[767] = 3;
  for (size_t i = 0; i < p.pixels.size(); ++i)
    p.pixels[i] = static_cast<uint8_t>((i % 320) * (k + 1) + (i / 320) * (3 * k + 1) + 17 * k);
  return p;
}

void write_dgf(const std::string& path, const dgf_picture& p, size_t bytes) {
  std::vector<uint8_t> file(10, 'h');
  file.insert(file.end(), p.palette.begin(), p.palette.end());
  file.insert(file.end(), p.pixels.begin(), p.pixels.end());
  file.resize(bytes);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

dgf_picture read_dgf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
  dgf_picture p{std::vector<uint8_t>(768), std::vector<uint8_t>(vga_bytes)};
  if (file.size() < dgf_file_bytes) return p;
  std::copy(file.begin() + 10, file.begin() + 778, p.palette.begin());
  std::copy(file.begin() + 778, file.begin() + 64778, p.pixels.begin());
  return p;
}

std::vector<uint8_t> shown_palette(const dgf_picture& p) {
  std::vector<uint8_t> dac(768);
  for (size_t i = 0; i < 765; ++i) dac[i] = p.palette[i] & 0x3F;
  dac[765] = dac[766] = dac[767] = 63;
  return dac;
}

scratch_dir::scratch_dir() : path_(temp_dir()), back_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(path_);
}

scratch_dir::~scratch_dir() {
  std::filesystem::current_path(back_);
  std::filesystem::remove_all(path_);
}
