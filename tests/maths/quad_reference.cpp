#include "tests/maths/quad_reference.h"

#include <quadmath.h>

namespace {

double nearer(__float128 exact, double a, double b) {
  return fabsq(static_cast<__float128>(a) - exact) < fabsq(static_cast<__float128>(b) - exact) ? a
                                                                                               : b;
}

}  // namespace

double nearer_sine(double x, double a, double b) {
  return nearer(sinq(static_cast<__float128>(x)), a, b);
}

double nearer_cosine(double x, double a, double b) {
  return nearer(cosq(static_cast<__float128>(x)), a, b);
}
