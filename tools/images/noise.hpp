#pragma once

#include <cstdint>

namespace images {

// Gradient noise on a lattice that repeats every `period` cells in x and y,
// so a picture sampled over whole periods joins seamlessly at its edges.
// Result roughly in -1..1.
double periodic_noise(double x, double y, int period, std::uint32_t seed);

// Sum of `octaves` layers of periodic noise, each twice the frequency and
// `gain` times the amplitude of the one before; x and y in cells of the
// first layer, which repeats every `period` cells. Normalised to about -1..1.
double periodic_fbm(double x, double y, int period, int octaves, double gain, std::uint32_t seed);

}  // namespace images
