#pragma once
// The show's pseudo-random generator: a 32-bit linear congruential
// generator, state = state x 1103515245 + 12345 (mod 2^32), whose values are
// bits 16-30 of each new state. The picture part seeds it once with a fixed
// number, so the glow is the same on every run.

#include <cstdint>

void seed_random(uint32_t seed);
// The next value, 0 to 32767.
uint16_t next_random();
// The next n values into out: the same values, and the same state after
// them, as n calls of next_random.
void next_randoms(uint16_t* out, int n);
