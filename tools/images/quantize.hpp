#pragma once

#include "tools/images/image.hpp"

#include <string>

namespace images {

// Turns a true-colour 320x200 picture into a picture-part file: a palette of
// its own fitted to the rows the screen shows (median cut refined by a few
// k-means passes, 6-bit components, entry 255 white as the show forces it),
// then Floyd-Steinberg error diffusion so smooth gradients don't band.
Picture quantize_picture(const std::string& file, const RgbImage& image);

}  // namespace images
