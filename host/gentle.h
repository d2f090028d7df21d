#pragma once
// --gentle: the show's one full-screen white frame (after a black one)
// shown at half its step in brightness, for viewers the flash would harm.
// The frame's every pixel is full white; half its step from black is the
// grey of half white's relative luminance, sRGB 188 (linear 0.503).
// Only the window, the page and a capture soften it: a dump, F12 and the
// show itself keep every frame as the show defines it.

#include <cstdint>

inline constexpr uint8_t gentle_white = 188;

// When every one of the 320x200 pixels shows full white through palette
// (768 bytes, 8-bit), turns the palette's white entries gentle_white grey
// and says so; any other picture leaves the palette as it is.
bool gentle_soften(const uint8_t* pixels, uint8_t* palette);
