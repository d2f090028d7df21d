#include "framework/vga.h"
#include "tools/images/generators.hpp"

#include "tools/images/noise.hpp"
#include "tools/images/quantize.hpp"
#include "tools/images/random.hpp"
#include "tools/images/sampling.hpp"

#include <algorithm>
#include <cmath>

namespace images {

namespace {

constexpr int width = vga_width;
constexpr int height = vga_height;
constexpr double horizon = 118.0;

struct Sun {
  double x = 222.0, y = 99.0, radius = 12.0;
};

struct Ridge {
  double base;       // mean height of the ridge line, in rows
  double amplitude;  // how far it rises and falls
  double frequency;  // noise cells across the screen
  std::uint32_t seed;
  Colour top, bottom;  // colour at the ridge and where the layer ends in mist
};

// Far to near: hazy violet ranges fading into the glow, down to the almost
// black hill in front.
const Ridge ridges[] = {
    {108.0, 16.0, 3.0, 101, {0.62, 0.40, 0.55}, {0.80, 0.52, 0.50}},
    {124.0, 18.0, 4.0, 202, {0.42, 0.25, 0.44}, {0.62, 0.38, 0.46}},
    {142.0, 20.0, 3.5, 303, {0.26, 0.14, 0.32}, {0.44, 0.24, 0.36}},
    {160.0, 18.0, 5.0, 404, {0.13, 0.07, 0.20}, {0.26, 0.13, 0.24}},
    {182.0, 14.0, 4.0, 505, {0.04, 0.02, 0.08}, {0.08, 0.04, 0.11}},
};

const std::vector<RampStop> sky_ramp = {
    {0.00, 0.05, 0.04, 0.20}, {0.30, 0.20, 0.10, 0.38}, {0.55, 0.52, 0.20, 0.44},
    {0.75, 0.88, 0.40, 0.32}, {0.90, 1.00, 0.64, 0.30}, {1.00, 1.00, 0.82, 0.50},
};

double ridge_line(const Ridge& r, double x) {
  const double n = periodic_fbm(x / width * r.frequency, r.seed * 0.37, 64, 5, 0.5, r.seed);
  return r.base - r.amplitude * (0.6 + n * 1.4);
}

Colour mix(const Colour& a, const Colour& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour sky(double x, double y, const Sun& sun) {
  const double t = std::clamp(y / horizon, 0.0, 1.0);
  Colour c = sample_ramp(sky_ramp, t);
  // Thin clouds, stretched along the horizon and lit from below.
  const double cloud = periodic_fbm(x / width * 3.0, y / 22.0, 64, 5, 0.55, 77);
  const double band = std::exp(-std::pow((y - 70.0) / 26.0, 2.0));
  const double amount = std::clamp((cloud - 0.05) * 2.4, 0.0, 1.0) * band;
  c = mix(c, {0.96, 0.50, 0.46}, amount * 0.55);
  // The sun's halo, wider across than up.
  const double dx = (x - sun.x) / 1.0;
  const double dy = (y - sun.y) * pixel_aspect;
  const double d = std::sqrt(dx * dx + dy * dy);
  const double halo = std::exp(-d / 38.0) * 0.55 + std::exp(-d / 12.0) * 0.35;
  c.r += halo * 1.0;
  c.g += halo * 0.75;
  c.b += halo * 0.35;
  if (d < sun.radius) c = {1.0, 0.96, 0.78};
  return c;
}

}  // namespace

// A dusk landscape: a violet-to-amber sky with a low sun and a few clouds,
// stars coming out overhead, and five ranges of hills stepping down from
// hazy far ridges to a black near hill with pines on it.
Picture make_dusk_landscape() {
  const Sun sun;
  std::vector<std::vector<double>> lines(std::size(ridges), std::vector<double>(width * 4));
  for (std::size_t r = 0; r < std::size(ridges); ++r)
    for (int i = 0; i < width * 4; ++i) lines[r][i] = ridge_line(ridges[r], (i + 0.5) / 4.0);

  // Pines on the near hill: triangles standing on its ridge line.
  struct Pine {
    double x, base, height;
  };
  std::vector<Pine> pines;
  Random rng{0x4B454C5641520001ull};
  for (double x = 4.0; x < width; x += 6.0 + next_unit(rng) * 22.0) {
    const double base = lines.back()[std::min(width * 4 - 1, static_cast<int>(x * 4.0))] + 3.0;
    pines.push_back({x, base, 10.0 + next_unit(rng) * 16.0});
  }

  auto shade = [&](double x, double y) -> Colour {
    const int column = std::clamp(static_cast<int>(x * 4.0), 0, width * 4 - 1);
    // Nearest layer first: the first ridge above this point hides the rest.
    for (std::size_t r = std::size(ridges); r-- > 0;) {
      const double top = lines[r][column];
      bool inside = y >= top;
      if (r + 1 == std::size(ridges))
        for (const Pine& p : pines) {
          const double half = p.height * 0.28 * (y - (p.base - p.height)) / p.height;
          if (y >= p.base - p.height && y <= p.base && std::abs(x - p.x) <= half) inside = true;
        }
      if (!inside) continue;
      const Ridge& ridge = ridges[r];
      // Mist gathers towards the foot of each layer.
      const double depth = std::clamp((y - top) / 26.0, 0.0, 1.0);
      Colour c = mix(ridge.top, ridge.bottom, depth * depth);
      // The sun side of each ridge catches a little light.
      const double lit = std::exp(-std::abs(x - sun.x) / 90.0) * 0.12 * (1.0 - depth);
      c.r += lit;
      c.g += lit * 0.6;
      c.b += lit * 0.3;
      return c;
    }
    Colour c = sky(x, y, sun);
    // Stars only where the sky is already dark.
    const std::uint32_t h = hash3(static_cast<int>(x), static_cast<int>(y), 9);
    if ((h & 1023) < 3 && y < 60.0) {
      const double fade = (1.0 - y / 60.0) * ((h >> 10 & 255) / 255.0 * 0.6 + 0.4);
      c = mix(c, {0.95, 0.92, 1.0}, fade);
    }
    return c;
  };
  return quantize_picture("2.dgf", render_supersampled(width, height, 3, shade));
}

}  // namespace images
