#pragma once

#include <vector>

namespace images {

struct RampStop {
  double at;       // position 0..1 along the ramp
  double r, g, b;  // colour at that position
};

struct Colour {
  double r = 0.0, g = 0.0, b = 0.0;
};

// Colour at t along a piecewise-linear ramp (stops sorted by position),
// with a smoothstep between neighbouring stops so the ramp has no kinks.
Colour sample_ramp(const std::vector<RampStop>& stops, double t);

}  // namespace images
