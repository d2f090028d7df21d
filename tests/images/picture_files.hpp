#pragma once

#include "tools/images/file_formats.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Committed picture files, read as the show reads them.
inline std::vector<std::uint8_t> committed(const std::string& relative) {
  return images::read_file(std::filesystem::path(KELVAR_SOURCE_DIR) / relative);
}

inline int le16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Palette entry e component c (0 r, 1 g, 2 b) of an SCI/dgf file.
inline int sci_palette(const std::vector<std::uint8_t>& bytes, int e, int c) {
  return bytes[10 + e * 3 + c];
}

inline constexpr std::size_t sci_pixels = 778;
