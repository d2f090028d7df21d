#pragma once
// The show's picture files (".dgf"): a 10-byte header that is never read,
// 256 palette entries of red, green and blue bytes from byte 10, and
// 320x200 pixels, rows top to bottom, from byte 778.

#include <cstdint>
#include <cstdio>

#include "framework/vga.h"

inline constexpr long dgf_palette_offset = 10;
inline constexpr long dgf_pixels_offset = 778;
inline constexpr int dgf_pixel_bytes = vga_bytes;

// Writes the file's palette to the colour table, entry by entry from 0, as
// far as the file holds whole entries.
void load_dgf_palette(std::FILE* file);

// Reads the file's pixels into pixels (dgf_pixel_bytes). Where the file ends
// early or a read fails, the bytes it did not deliver keep what they held.
void read_dgf_pixels(std::FILE* file, uint8_t* pixels);
