#pragma once
// Two rows of 32-bit pixels blended channel by channel, as the sharp scaler
// blends the rows on the border between two source rows: each 8-bit
// channel as (a * (256 - k) + b * k) / 256 rounded down, k from 0 to 255.

#include <cstdint>

// Plain C++, for every machine.
void row_blend_portable(const uint32_t* a, const uint32_t* b, uint32_t* out, int n, uint32_t k);
// The fastest this machine has (SSE2 where the build targets it); the same
// pixels as row_blend_portable.
void row_blend(const uint32_t* a, const uint32_t* b, uint32_t* out, int n, uint32_t k);

// As row_blend, but pixel x blended by its own weight k[x].
void row_blend_each_portable(const uint32_t* a, const uint32_t* b, uint32_t* out, int n,
                             const uint16_t* k);
void row_blend_each(const uint32_t* a, const uint32_t* b, uint32_t* out, int n, const uint16_t* k);
