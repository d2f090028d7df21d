// Double-double arithmetic: a number held as the unevaluated sum hi + lo of
// two doubles, |lo| <= ulp(hi) / 2, which carries about 106 bits.
//
// Every step is built from the error-free transformations of Knuth (two_sum)
// and Dekker (fast_two_sum, and two_prod through Veltkamp's split), which use
// only IEEE double addition and multiplication rounded to nearest (and
// division, for the constants). So the
// results are the same bits on every platform with IEEE doubles, with no
// library call (not even fma, which WebAssembly lacks and emulates slowly)
// and without depending on how the compiler treats a * b + c: the library is
// built with -ffp-contract=off, since a fused multiply-add would change the
// bits. All of it is constexpr, so the polynomial coefficients are worked out
// by the same functions at compile time.
//
// two_prod is exact while neither factor exceeds 2^996 and the product's
// exponent is above -969; at run time the sine and cosine only multiply
// numbers below 2 and well away from underflow.
#pragma once

namespace maths {

struct double_double {
  double hi;
  double lo;
};

// a + b exactly, as the rounded sum and its error; needs |a| >= |b| (or a
// zero).
constexpr double_double fast_two_sum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a + b exactly, as the rounded sum and its error, whatever the magnitudes.
constexpr double_double two_sum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// Splits a into a 26-bit high part and the rest, so that the products of
// the halves are exact.
constexpr double_double split(double a) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  const double hi = c - (c - a);
  return {hi, a - hi};
}

// a * b exactly, as the rounded product and its error.
constexpr double_double two_prod(double a, double b) {
  const double p = a * b;
  const double_double x = split(a);
  const double_double y = split(b);
  const double e = ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo;
  return {p, e};
}

constexpr double_double operator-(double_double a) { return {-a.hi, -a.lo}; }

// Relative error a few times 2^-106 of the exact sum, even when the sum
// cancels.
constexpr double_double operator+(double_double a, double_double b) {
  const double_double s = two_sum(a.hi, b.hi);
  const double_double t = two_sum(a.lo, b.lo);
  const double_double v = fast_two_sum(s.hi, s.lo + t.hi);
  return fast_two_sum(v.hi, t.lo + v.lo);
}

// Relative error a few times 2^-106 of the exact product.
constexpr double_double operator*(double_double a, double_double b) {
  const double_double p = two_prod(a.hi, b.hi);
  const double cross = a.hi * b.lo + a.lo * b.hi;
  return fast_two_sum(p.hi, p.lo + cross);
}

// 1 / d to about 107 bits: the remainder 1 - hi * d of a rounded quotient is
// itself a double, so it comes out exactly.
constexpr double_double reciprocal(double d) {
  const double hi = 1.0 / d;
  const double_double p = two_prod(hi, d);
  const double remainder = (1.0 - p.hi) - p.lo;
  return fast_two_sum(hi, remainder / d);
}

}  // namespace maths
