#pragma once

#include "tools/images/colour_ramp.hpp"
#include "tools/images/image.hpp"

#include <functional>

namespace images {

// The 320x200 screen is shown at 4:3, so its pixels are 1.2 times as tall
// as they are wide; pictures are drawn in coordinates that account for it.
inline constexpr double pixel_aspect = 1.2;

// Renders a picture by averaging ss x ss samples a pixel of a colour
// function of continuous pixel coordinates (x right, y down, pixel centres
// at +0.5). Colours are 0..1.
RgbImage render_supersampled(int width, int height, int ss,
                             const std::function<Colour(double x, double y)>& shade);

}  // namespace images
