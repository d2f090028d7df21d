#include "maths/trig.h"

#include <cmath>
#include <cstdint>

#include "maths/double_double.h"
#include "maths/reduce_half_pi.h"

namespace {

using maths::double_double;

// The Taylor series of sin r / r and of cos r in z = r^2, to z^14: on
// |r| <= pi/4 the first term left out is below 2^-117 of the sum. The
// terms from z^9 on add up to less than 2^-58 of it, so plain doubles
// carry them; the first nine take double-double coefficients, summed as
// even and odd powers apart (in w = z^2) so that the two chains of
// dependent steps run side by side.
struct series {
  double_double even[5];  // z^0, z^2, ..., z^8
  double_double odd[4];   // z^1, z^3, z^5, z^7
  double tail[6];         // z^9 to z^14
};

// Exact up to 22!, which covers the double-double coefficients; past that
// the plain double ones need only be close.
constexpr double factorial(int n) {
  double f = 1.0;
  for (int k = 2; k <= n; ++k) f *= k;
  return f;
}

// The coefficients (-1)^n / (2n + offset)!: offset 1 for the sine, 0 for
// the cosine.
constexpr series taylor(int offset) {
  series s{};
  for (int n = 0; n < 15; ++n) {
    const double_double c = maths::reciprocal(factorial(2 * n + offset));
    const double_double term = n % 2 == 0 ? c : -c;
    if (n >= 9)
      s.tail[n - 9] = term.hi;
    else if (n % 2 == 0)
      s.even[n / 2] = term;
    else
      s.odd[n / 2] = term;
  }
  return s;
}

constexpr series sine_series = taylor(1);
constexpr series cosine_series = taylor(0);

double_double sum_series(const series& s, double_double z) {
  double tail = s.tail[5];
  for (int n = 4; n >= 0; --n) tail = tail * z.hi + s.tail[n];
  const double_double w = z * z;
  double_double even = s.even[4];
  double_double odd = {tail, 0.0};  // z^9 is z * w^4
  for (int n = 3; n >= 0; --n) {
    even = even * w + s.even[n];
    odd = odd * w + s.odd[n];
  }
  return even + z * odd;
}

// sin(quadrant * pi/2 + r), |r| <= pi/4, rounded once to a double: the
// double-double results are normalised, so their high part is their sum
// rounded to nearest.
double sine_of(uint32_t quadrant, double_double r) {
  const double_double z = r * r;
  const double_double v =
      quadrant % 2 == 0 ? r * sum_series(sine_series, z) : sum_series(cosine_series, z);
  return quadrant % 4 < 2 ? v.hi : -v.hi;
}

// pi/4 rounded to a double, which is below pi/4: what lies above it needs
// the reduction.
constexpr double quarter_pi = 0x1.921fb54442d18p-1;

maths::reduced_angle reduce(double a) {
  if (a <= quarter_pi) return {0, {a, 0.0}};
  return maths::reduce_half_pi(a);
}

}  // namespace

double trig_sin(double x) {
  if (!std::isfinite(x)) return x - x;
  const double a = std::fabs(x);
  // Below 2^-26, x - sin x < x^3 / 6 is under half the gap below x, so sin
  // x rounds to x (and sin(-0) is -0). Nothing smaller reaches the
  // double-double steps, which keeps them clear of underflow.
  if (a < 0x1p-26) return x;
  const maths::reduced_angle t = reduce(a);
  const double s = sine_of(t.quadrant, t.r);
  return x < 0 ? -s : s;
}

double trig_cos(double x) {
  if (!std::isfinite(x)) return x - x;
  const double a = std::fabs(x);
  // Below 2^-27, 1 - cos x < x^2 / 2 is under half the gap below 1, 2^-54.
  if (a < 0x1p-27) return 1.0;
  const maths::reduced_angle t = reduce(a);
  return sine_of(t.quadrant + 1, t.r);
}
