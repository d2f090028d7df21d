#pragma once
// The picture part: a glow over the first picture, then four still pictures.

#include <cstdint>

// The picture last read from a file: 320x200 palette indices, rows top to
// bottom. Zero at program start; kept from one call to the next.
extern uint8_t pic[64000];
// The visible frame buffer of the 320x200 mode.
extern uint8_t* videomem;
// Bytes shown per frame: the first 197 rows. Rows 197-199 are never drawn.
inline constexpr unsigned int bytestocopy = 63040;

// Runs the whole picture part; returns 0.
int Qmain();
// Loads the glow's palette: black, red, yellow, white, then to blue.
void pal1();
// The glow over the pixels of rixfile, for pcout frames (at least one).
void demo1(const char* rixfile, int pcout);
// The still picture rixfile with its own palette, held for pcout + 1
// retraces.
void demo(const char* rixfile, int pcout);
