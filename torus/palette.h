// The torus part's four colour ramps and the scaled palette write used for
// its fade. Each routine writes straight through the colour-table ports:
// the start index to 0x3C8, then red, green and blue of each entry to 0x3C9.
#pragma once

#include <cstdint>

// Ramps of palette_size entries from colour index `from`, every channel
// rising with the index: a linear ramp up to 15, a sine ramp up to 33 and an
// exponential one up to 62, in the channel order of each routine (red,
// green, blue): 1 linear/sine/exponential, 2 linear/exponential/sine,
// 3 sine/exponential/linear, 4 exponential/sine/linear.
void make_exp_palette1(int from, int palette_size);
void make_exp_palette2(int from, int palette_size);
void make_exp_palette3(int from, int palette_size);
void make_exp_palette4(int from, int palette_size);

// Writes entries fcolor to tcolor (inclusive) of `palette` (red, green,
// blue per index, 0 to 63) scaled by j / speed, truncating; speed must not
// be 0.
void set_fadepalette(uint8_t fcolor, uint8_t tcolor, uint16_t speed, uint16_t j,
                     unsigned char* palette);
