#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace images {

// Writes an 8-bit RGB PNG; rgb holds width * height * 3 bytes.
void write_png(const std::filesystem::path& path, int width, int height,
               const std::vector<std::uint8_t>& rgb);

// Writes an 8-bit RGBA PNG; rgba holds width * height * 4 bytes.
void write_png_rgba(const std::filesystem::path& path, int width, int height,
                    const std::vector<std::uint8_t>& rgba);

}  // namespace images
