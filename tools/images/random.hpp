#pragma once

#include <cstdint>

namespace images {

// Fixed-seed generator (SplitMix64) so every run draws the same numbers.
struct Random {
  std::uint64_t state;
};

inline std::uint64_t next_u64(Random& rng) {
  std::uint64_t z = (rng.state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Uniform in [0, 1), 53 bits.
inline double next_unit(Random& rng) {
  return static_cast<double>(next_u64(rng) >> 11) * (1.0 / 9007199254740992.0);
}

// Stateless hash of a lattice point, for noise that needs no draw order.
inline std::uint32_t hash3(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x27D4EB2Du;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
  h = (h ^ (h >> 15)) * 0xC2B2AE35u;
  h ^= static_cast<std::uint32_t>(y) * 0x165667B1u;
  h = (h ^ (h >> 13)) * 0x85EBCA6Bu;
  return h ^ (h >> 16);
}

}  // namespace images
