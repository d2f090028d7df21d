#pragma once
// Screenshots: the scan-out on screen as an 8-bit indexed PNG.

#include <cstdint>
#include <string>

// Writes the 320x200 picture with its palette (768 bytes of 8-bit r, g, b)
// as kelvar-NNNN.png in the folder KELVAR_SCREENSHOTS names, else in the
// working directory, NNNN the first free number from 0001. Returns the
// file's path (its name alone in the working directory), or "" with the
// reason in *error.
std::string save_screenshot(const uint8_t* pixels, const uint8_t* palette, std::string* error);
