// Reduction of an angle by whole quarter turns, the first step of the sine
// and the cosine.
#pragma once

#include <cstdint>

#include "maths/double_double.h"

namespace maths {

struct reduced_angle {
  uint32_t quadrant;  // the number of quarter turns, modulo 4
  double_double r;    // what is left over, in [-pi/4, pi/4]
};

// a = quadrant * pi/2 + r, for a finite a above pi/4. The remainder is
// accurate to about 2^-103 of itself however close a lies to a multiple of
// pi/2, for every size of a up to the largest double.
reduced_angle reduce_half_pi(double a);

}  // namespace maths
