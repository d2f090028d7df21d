#include "tools/images/generators.hpp"

#include "tools/images/colour_ramp.hpp"
#include "tools/images/dither.hpp"
#include "tools/images/noise.hpp"

#include <algorithm>
#include <cmath>

namespace images {

namespace {

constexpr int size = 256;
constexpr int colours = 100;
constexpr double two_pi = 6.283185307179586;

// Deep blue through teal and green to olive and brown, with pale veins at
// the top end. Kept mostly mid-dark: the tunnel shows the colours at about a
// sixth of their value, and the paler copy used for the credits must stand
// out against them, which it does best over the darker colours.
const std::vector<RampStop> marble_ramp = {
    {0.00, 10, 16, 44},   {0.14, 22, 44, 96},    {0.28, 34, 84, 128}, {0.40, 40, 110, 112},
    {0.52, 58, 124, 66},  {0.63, 96, 112, 46},   {0.74, 128, 88, 40}, {0.84, 100, 60, 30},
    {0.91, 150, 118, 76}, {1.00, 207, 188, 150},
};

// Marble value 0..1 at texel (x, y): fractal clouds warped by two more
// fractal fields, folded through a sine into veins. Every term repeats
// exactly over the 256 texels, so the texture tiles.
double marble(double x, double y) {
  const double u = x / size;
  const double v = y / size;
  const double wx = periodic_fbm(u * 4.0, v * 4.0, 4, 5, 0.5, 11);
  const double wy = periodic_fbm(u * 4.0, v * 4.0, 4, 5, 0.5, 23);
  const double cloud = periodic_fbm(u * 4.0 + wx * 1.6, v * 4.0 + wy * 1.6, 4, 6, 0.55, 37);
  const double detail = periodic_fbm(u * 8.0 + wy, v * 8.0 + wx, 8, 4, 0.5, 53);
  const double vein = std::sin(two_pi * (2.0 * u + 1.0 * v) + cloud * 9.0);
  // Swirling bands through the whole ramp, broken up by finer clouds; the
  // sharpened peaks of the sine make the pale veins thinner than the bands.
  const double band = vein > 0.0 ? std::pow(vein, 1.6) : vein;
  return std::clamp(0.46 + 0.36 * band + 0.5 * cloud + 0.25 * detail, 0.0, 1.0);
}

}  // namespace

Picture make_tunnel_texture() {
  Picture picture{"MESS.TGA", FileKind::tga, make_indexed(size, size)};
  IndexedImage& image = picture.image;
  for (int i = 0; i < colours; ++i) {
    const Colour c = sample_ramp(marble_ramp, static_cast<double>(i) / (colours - 1));
    image.palette[i] = {static_cast<std::uint8_t>(std::lround(c.r)),
                        static_cast<std::uint8_t>(std::lround(c.g)),
                        static_cast<std::uint8_t>(std::lround(c.b))};
  }
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double level = marble(x, y) * (colours - 1) + bayer8(x, y) - 0.5;
      const int index = std::clamp(static_cast<int>(std::lround(level)), 0, colours - 1);
      image.pixels[static_cast<std::size_t>(y) * size + x] = static_cast<std::uint8_t>(index);
    }
  return picture;
}

}  // namespace images
