#include "tests/maths/random_doubles.h"

#include <cstring>

namespace {

uint64_t splitmix64(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15u);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  return z ^ (z >> 31);
}

double uniform(uint64_t& state, double lo, double hi) {
  return lo + (hi - lo) * (static_cast<double>(splitmix64(state) >> 11) * 0x1p-53);
}

double with_exponent(uint64_t& state, int lo, int hi) {
  const uint64_t sign_and_significand = splitmix64(state) & 0x800fffffffffffffu;
  const uint64_t exponent = static_cast<uint64_t>(
      lo + static_cast<int>(splitmix64(state) % static_cast<uint64_t>(hi - lo + 1)) + 1023);
  const uint64_t bits = sign_and_significand | exponent << 52;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

constexpr double two_pi = 6.283185307179586;

}  // namespace

const std::vector<sample_range>& sample_ranges() {
  static const std::vector<sample_range> ranges = {
      {"[-2pi, 2pi]", "two_pi", [](uint64_t& s) { return uniform(s, -two_pi, two_pi); }},
      {"[-1000, 1000]", "thousand", [](uint64_t& s) { return uniform(s, -1000.0, 1000.0); }},
      {"exponents -30 to 20", "small_exponents",
       [](uint64_t& s) { return with_exponent(s, -30, 20); }},
      {"exponents 21 to 1023", "large_exponents",
       [](uint64_t& s) { return with_exponent(s, 21, 1023); }},
  };
  return ranges;
}

std::vector<double> sample(const sample_range& range, uint32_t count, uint64_t seed) {
  std::vector<double> x(count);
  for (double& v : x) v = range.draw(seed);
  return x;
}
