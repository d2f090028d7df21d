// A double's bits, to compare results exactly (-0 apart from 0, NaN with
// itself). Through memcpy: some toolchains' libraries (emscripten 3.1's)
// have no std::bit_cast yet.
#pragma once

#include <cstdint>
#include <cstring>

inline uint64_t bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
