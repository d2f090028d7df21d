#pragma once

#include "tools/images/image.hpp"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace images {

// Colour-mapped uncompressed TGA, 8-bit map components stored in the order
// r, g, b as the tunnel reads them, followed by two zero bytes of padding.
std::vector<std::uint8_t> encode_tga(const IndexedImage& image);

// "RIX3" picture: header, 256 six-bit palette entries, pixels row by row.
std::vector<std::uint8_t> encode_sci(const IndexedImage& image);

std::vector<std::uint8_t> encode(const Picture& picture);

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> read_file(const std::filesystem::path& path);

}  // namespace images
