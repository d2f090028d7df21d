#pragma once
// Screenshots: the scan-out on screen as an 8-bit indexed PNG.

#include <cstdint>
#include <string>

// Writes the 320x200 picture with its palette (768 bytes of 8-bit r, g, b)
// as kelvar-NNNN.png in folder dir (the working directory when dir is
// empty), NNNN the first free number from 0001, stating the 5:6 pixel
// aspect so viewers that honour it show 4:3. Returns the file's path (dir
// joined with the name), or "" with the reason in *error.
std::string save_screenshot(const std::string& dir, const uint8_t* pixels, const uint8_t* palette,
                            std::string* error);
