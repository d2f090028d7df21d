#include "tools/images/noise.hpp"

#include "tools/images/random.hpp"

#include <cmath>

namespace images {

namespace {

double fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

int wrap(int value, int period) {
  const int m = value % period;
  return m < 0 ? m + period : m;
}

// Dot product of a pseudo-random unit gradient at a lattice corner with the
// offset from that corner.
double corner(int ix, int iy, double dx, double dy, int period, std::uint32_t seed) {
  const std::uint32_t h = hash3(wrap(ix, period), wrap(iy, period), seed);
  const double angle = static_cast<double>(h & 0xFFFF) * (6.283185307179586 / 65536.0);
  return std::cos(angle) * dx + std::sin(angle) * dy;
}

}  // namespace

double periodic_noise(double x, double y, int period, std::uint32_t seed) {
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  const double dx = x - fx;
  const double dy = y - fy;
  const double u = fade(dx);
  const double v = fade(dy);
  const double n00 = corner(ix, iy, dx, dy, period, seed);
  const double n10 = corner(ix + 1, iy, dx - 1.0, dy, period, seed);
  const double n01 = corner(ix, iy + 1, dx, dy - 1.0, period, seed);
  const double n11 = corner(ix + 1, iy + 1, dx - 1.0, dy - 1.0, period, seed);
  const double top = n00 + (n10 - n00) * u;
  const double bottom = n01 + (n11 - n01) * u;
  return (top + (bottom - top) * v) * 1.41421356;
}

double periodic_fbm(double x, double y, int period, int octaves, double gain, std::uint32_t seed) {
  double sum = 0.0;
  double amplitude = 1.0;
  double total = 0.0;
  for (int octave = 0; octave < octaves; ++octave) {
    sum +=
        amplitude * periodic_noise(x, y, period, seed + 977u * static_cast<std::uint32_t>(octave));
    total += amplitude;
    amplitude *= gain;
    x *= 2.0;
    y *= 2.0;
    period *= 2;
  }
  return sum / total;
}

}  // namespace images
