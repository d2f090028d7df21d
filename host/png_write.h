#pragma once
// Writes an 8-bit indexed PNG with a 256-entry palette.

#include <cstdint>
#include <string>

// palette: 768 bytes of r, g, b. Returns false (with errno-style text in
// *error) when the file cannot be written.
bool png_write_indexed(const std::string& path, const uint8_t* pixels, int width, int height,
                       const uint8_t* palette, std::string* error);
