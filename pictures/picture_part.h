#pragma once
// The picture part: a glow over the first picture, then four still pictures.

#include <cstdint>

#include "framework/vga.h"

// The picture last read from a file: 320x200 palette indices, rows top to
// bottom. Zero at program start; kept from one call to the next.
extern uint8_t pic[vga_bytes];
// The visible frame buffer of the 320x200 mode.
extern uint8_t* videomem;
// The part draws only the screen's first 197 rows; rows 197-199 keep what
// they held. bytestocopy is the bytes drawn per frame.
inline constexpr int shown_rows = 197;
inline constexpr unsigned int bytestocopy = shown_rows * vga_width;
// The glow's random values start from this seed on every run, so the glow
// is the same each time.
inline constexpr uint32_t glow_seed = 20;

// Runs the whole picture part; returns 0.
int Qmain();
// Loads the glow's palette: black, red, yellow, white, then to blue.
void pal1();
// The glow over the pixels of rixfile, for pcout frames (at least one).
void demo1(const char* rixfile, int pcout);
// The still picture rixfile with its own palette, held for pcout + 1
// retraces.
void demo(const char* rixfile, int pcout);
