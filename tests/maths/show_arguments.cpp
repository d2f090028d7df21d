#include "tests/maths/show_arguments.h"

#include <cstdint>

#include "engine3d/records3d.h"

namespace {

// Object angles are 16-bit whole degrees and wrap, so every value can turn
// up; make_rotation takes them as doubles.
std::vector<double> object_angles() {
  std::vector<double> x;
  for (int32_t d = INT16_MIN; d <= INT16_MAX; ++d)
    x.push_back(static_cast<double>(static_cast<int16_t>(d)) * static_cast<double>(rad));
  return x;
}

// The torus part never turns its camera: make_rotation gets 0 degrees and
// the viewer point the negated angle, -0.
std::vector<double> camera_angles() {
  const float angle = 0.0f;
  return {static_cast<double>(angle) * static_cast<double>(rad),
          -static_cast<double>(angle) * static_cast<double>(rad)};
}

// Every torus the part builds or reshapes has 24 segments and 24 sides;
// the ring and tube angles are rounded to float before the sine is taken.
std::vector<double> torus_angles() {
  const int steps = 24;
  std::vector<double> x;
  for (int i = 0; i < steps; ++i)
    x.push_back(
        static_cast<double>(static_cast<float>(static_cast<double>(rad) * 360.0 / steps * i)));
  return x;
}

// breathing_radii for the frames that reshape the big torus, 100 to 499,
// and its fixed sin(75) from frame 300 on.
std::vector<double> breathing_angles() {
  std::vector<double> x;
  for (uint32_t a = 100; a <= 499; ++a) x.push_back(a * 0.25);
  x.push_back(75.0);
  return x;
}

// The sine ramp of the torus colour table: 64 entries a ramp.
std::vector<double> ramp_angles() {
  const int palette_size = 64;
  std::vector<double> x;
  for (int i = 0; i < palette_size; ++i) {
    const double t = static_cast<double>(i * 128) * (1.0 / palette_size);
    x.push_back(t / 227.0);
  }
  return x;
}

}  // namespace

std::vector<argument_family> show_arguments() {
  return {
      {"object angles", object_angles(), true},
      {"camera angles", camera_angles(), true},
      {"torus ring and tube angles", torus_angles(), false},
      {"breathing", breathing_angles(), false},
      {"colour ramp", ramp_angles(), false},
  };
}
