#include "tools/images/colour_ramp.hpp"

#include <algorithm>

namespace images {

Colour sample_ramp(const std::vector<RampStop>& stops, double t) {
  if (t <= stops.front().at) return {stops.front().r, stops.front().g, stops.front().b};
  for (std::size_t i = 1; i < stops.size(); ++i) {
    const RampStop& lo = stops[i - 1];
    const RampStop& hi = stops[i];
    if (t <= hi.at) {
      double f = (t - lo.at) / (hi.at - lo.at);
      f = f * f * (3.0 - 2.0 * f);
      return {lo.r + (hi.r - lo.r) * f, lo.g + (hi.g - lo.g) * f, lo.b + (hi.b - lo.b) * f};
    }
  }
  return {stops.back().r, stops.back().g, stops.back().b};
}

}  // namespace images
