#include "framework/vga.h"
#include "tools/images/generators.hpp"

#include "tools/images/quantize.hpp"
#include "tools/images/sampling.hpp"

#include "pictures/picture_part.h"

#include <cmath>

namespace images {

namespace {

constexpr int width = vga_width;
constexpr int height = vga_height;
constexpr int max_iterations = 1500;

// A spiral arm of the Mandelbrot set's seahorse valley.
constexpr double centre_re = -0.743643887037151;
constexpr double centre_im = 0.131825904205330;
constexpr double view_width = 0.0042;

// Cyclic colours for the smooth escape count: ink blue through cyan and
// white to amber and deep red, and back.
const std::vector<RampStop> cycle = {
    {0.00, 0.02, 0.03, 0.16}, {0.18, 0.05, 0.30, 0.62}, {0.34, 0.45, 0.85, 0.95},
    {0.44, 1.00, 1.00, 0.92}, {0.56, 1.00, 0.72, 0.22}, {0.74, 0.62, 0.14, 0.08},
    {0.88, 0.18, 0.03, 0.14}, {1.00, 0.02, 0.03, 0.16},
};

// Smoothed iteration count at c, or a negative value inside the set.
double escape(double cr, double ci) {
  double zr = 0.0, zi = 0.0;
  for (int n = 0; n < max_iterations; ++n) {
    const double zr2 = zr * zr, zi2 = zi * zi;
    if (zr2 + zi2 > 256.0) return n + 1.0 - std::log2(std::log2(zr2 + zi2) * 0.5);
    zi = 2.0 * zr * zi + ci;
    zr = zr2 - zi2 + cr;
  }
  return -1.0;
}

}  // namespace

// A deep view into the Mandelbrot set: spirals of the seahorse valley,
// coloured by a smoothed escape count through a cyclic ramp.
Picture make_fractal() {
  const double step = view_width / width;
  auto shade = [&](double x, double y) -> Colour {
    // Only the picture part's shown rows are seen: centre the view on them,
    // with square cells on screen.
    const double cr = centre_re + (x - width * 0.5) * step;
    const double ci = centre_im + (y - shown_rows * 0.5) * step * pixel_aspect;
    const double mu = escape(cr, ci);
    if (mu < 0.0) return {0.0, 0.0, 0.0};
    // Log scale keeps the bands a similar width from the rim to the spirals.
    const double t = std::log(mu + 1.0) * 2.6;
    return sample_ramp(cycle, t - std::floor(t));
  };
  return quantize_picture("4.dgf", render_supersampled(width, height, 3, shade));
}

}  // namespace images
