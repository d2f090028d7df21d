#pragma once
// What the emulated display shows at a scan-out: the frame buffer looked up
// through the colour table, or black in text mode.

#include <cstdint>

// 8-bit component of a 6-bit colour table value, as a VGA DAC drives it.
inline uint8_t expand6(uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

// The indexed picture and its 256-entry RGB palette (768 bytes, 8-bit).
void scanout_indexed(uint8_t* pixels, uint8_t* palette);
