#pragma once
// What the emulated display shows at a scan-out: the frame buffer looked up
// through the colour table, or black in text mode.

#include <cstdint>

#include "framework/vga.h"

// The 8-bit RGB palette (768 bytes: red, green, blue per entry) the display
// shows in mode with the colour table dac: every entry black but in the
// 320x200 mode. The window, the dump, the capture and the screenshots all
// take their colours from this.
void scanout_palette(int mode, const vga_rgb* dac, uint8_t* palette);
// The indexed picture (black in text mode) and its palette as shown now.
void scanout_indexed(uint8_t* pixels, uint8_t* palette);
