#include "maths/reduce_half_pi.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace maths {

namespace {

// The bits of 2/pi after the binary point, 32 to a word, most significant
// first: the window below reaches bit 1225 for the largest double. Worked
// out in integer arithmetic from Machin's formula,
// pi = 16 atan(1/5) - 4 atan(1/239), carried to 1400 bits.
constexpr uint32_t two_over_pi[39] = {
    0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0, 0xdb629599, 0x3c439041, 0xfe5163ab, 0xdebbc561,
    0xb7246e3a, 0x424dd2e0, 0x06492eea, 0x09d1921c, 0xfe1deb1c, 0xb129a73e, 0xe88235f5, 0x2ebb4484,
    0xe99c7026, 0xb45f7e41, 0x3991d639, 0x835339f4, 0x9c845f8b, 0xbdf9283b, 0x1ff897ff, 0xde05980f,
    0xef2f118b, 0x5a0a6d1f, 0x6d367ecf, 0x27cb09b7, 0x4f463f66, 0x9e5fea2d, 0x7527bac7, 0xebe5f17b,
    0x3d0739f7, 0x8a5292ea, 0x6bfb5fb1, 0x1f8d5d08, 0x56033046, 0xfc7b6bab, 0xf0cfbc20};

// pi/2 rounded to a double, and the rest of it rounded to a double.
constexpr double_double half_pi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// A window of 256 bits of 2/pi, times a 53-bit significand: 320 bits.
constexpr int window_words = 8;
constexpr int product_words = window_words + 2;

using product = uint32_t[product_words];  // least significant word first

// The 64 bits of p from bit `top` down, bit `top` the highest. Every read
// below keeps top - 63 at 0 or above and top under 320.
uint64_t bits_from(const product& p, int top) {
  const int low = top - 63;
  const int word = low / 32;
  const int offset = low % 32;
  const uint64_t lower = p[word] | static_cast<uint64_t>(p[word + 1]) << 32;
  if (offset == 0) return lower;
  return lower >> offset | static_cast<uint64_t>(p[word + 2]) << (64 - offset);
}

// std::bit_cast is missing from some toolchains' libraries (emscripten 3.1).
uint64_t bits_of(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

double from_bits(uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

void negate(product& p) {
  uint64_t carry = 1;
  for (uint32_t& w : p) {
    const uint64_t t = static_cast<uint64_t>(~w) + carry;
    w = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
}

}  // namespace

// Payne and Hanek's reduction, in integers: a * 2/pi is formed exactly from
// the bits of 2/pi that matter, its whole part modulo 4 is the quadrant and
// its fraction times pi/2 the remainder. Exact integer arithmetic is what
// keeps the remainder accurate when a lies very close to a multiple of pi/2,
// where a subtraction in floating point would cancel away its bits.
reduced_angle reduce_half_pi(double a) {
  // a is above pi/4, so normal: a = significand * 2^scale, scale >= -53.
  const uint64_t bits = bits_of(a);
  const uint64_t significand = (bits & ((uint64_t{1} << 52) - 1)) | uint64_t{1} << 52;
  const int scale = static_cast<int>(bits >> 52) - 1075;

  // With b_1 b_2 ... the bits of 2/pi, a * 2/pi is the sum of
  // significand * b_i * 2^(scale - i). The terms with scale - i >= 2 are
  // multiples of 4, whole turns, so the window of bits starts at
  // i = scale - 1 (or at the first bit), and the product then has `point`
  // bits after its binary point, 254 to 309 of them. The bits of 2/pi past
  // the window add less than 2^-201 to the fraction.
  const int first = std::max(1, scale - 1);
  const int point = first + 255 - scale;
  uint32_t window[window_words];
  const int word = (first - 1) / 32;
  const int shift = (first - 1) % 32;
  for (int k = 0; k < window_words; ++k) {
    const uint64_t pair =
        static_cast<uint64_t>(two_over_pi[word + k]) << 32 | two_over_pi[word + k + 1];
    window[window_words - 1 - k] = static_cast<uint32_t>(pair >> (32 - shift));
  }

  product p = {};
  const uint64_t halves[2] = {significand & 0xffffffffu, significand >> 32};
  for (int h = 0; h < 2; ++h) {
    uint64_t carry = 0;
    for (int k = 0; k < window_words; ++k) {
      const uint64_t t = halves[h] * window[k] + p[k + h] + carry;
      p[k + h] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    p[window_words + h] = static_cast<uint32_t>(carry);
  }

  // A fraction of a half or more is taken as the next quadrant less the
  // rest, so that |r| <= pi/4: the two's complement of the product holds
  // that rest in its fraction bits.
  uint32_t quadrant = static_cast<uint32_t>(bits_from(p, point + 1) >> 62);
  const bool upper_half = bits_from(p, point - 1) >> 63 != 0;
  if (upper_half) {
    ++quadrant;
    negate(p);
  }

  // The fraction's first 106 bits from its leading one. No double lies
  // within 2^-64 of a multiple of pi/2 (the closest, 6381956970095103 *
  // 2^797, is about 2^-61 away), so the leading one is among the first 64
  // bits after the point.
  const int lead = point - 1 - std::countl_zero(bits_from(p, point - 1));
  const double high = static_cast<double>(bits_from(p, lead) >> 11);
  const double low = static_cast<double>(bits_from(p, lead - 53) >> 11);
  const double unit = from_bits(static_cast<uint64_t>(lead - 52 - point + 1023) << 52);
  const double_double f = fast_two_sum(high * unit, low * unit * 0x1p-53);
  const double_double r = f * half_pi;
  return {quadrant % 4, upper_half ? -r : r};
}

}  // namespace maths
