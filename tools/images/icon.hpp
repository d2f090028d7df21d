#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace images {

// The program's icon (menu entry, package, installed page): the logo's K in
// its chrome, outline and drop shadow, over the closing picture's dusk sky
// on a rounded square. One geometry, drawn two ways: the raster and the
// SVG agree to the antialiasing.

// size x size pixels, 4 bytes a pixel (RGBA, straight alpha).
std::vector<std::uint8_t> make_icon_rgba(int size);

// The same picture as a scalable SVG document, 256 units square.
std::string make_icon_svg();

// Writes both into dir (created if needed): kelvar.png, 256x256, and
// kelvar.svg.
void write_icons(const std::filesystem::path& dir);

}  // namespace images
