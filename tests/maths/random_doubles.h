// Reproducible random doubles, the same on every platform: drawn from raw
// 64-bit states rather than <random>'s distributions, whose results the
// standard leaves to each library.
#pragma once

#include <cstdint>
#include <vector>

struct sample_range {
  const char* name;
  const char* id;  // for test names
  double (*draw)(uint64_t& state);
};

// [-2pi, 2pi], [-1000, 1000], and random signs and significands with
// exponents from -30 to 20 and from 21 to 1023 (the whole reach of the
// table of 2/pi).
const std::vector<sample_range>& sample_ranges();

std::vector<double> sample(const sample_range& range, uint32_t count, uint64_t seed);
