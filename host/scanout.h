#pragma once
// What the emulated display shows at a scan-out: the frame buffer looked up
// through the colour table, or black in text mode.

#include <cstdint>

// The indexed picture and its 256-entry RGB palette (768 bytes, 8-bit).
void scanout_indexed(uint8_t* pixels, uint8_t* palette);
