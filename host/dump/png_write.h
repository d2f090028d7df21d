#pragma once
// Writes an 8-bit indexed PNG with a 256-entry palette.

#include <cstdint>
#include <string>
#include <vector>

// The shape of a pixel the file states (its pHYs chunk). vga: 5 wide by 6
// high, as the 320x200 mode shows on a 4:3 screen, so viewers that honour
// it show the picture at 4:3; square states nothing.
enum class png_aspect { square, vga };

// palette: 768 bytes of r, g, b. Returns false (with errno-style text in
// *error) when the file cannot be written.
bool png_write_indexed(const std::string& path, const uint8_t* pixels, int width, int height,
                       const uint8_t* palette, std::string* error,
                       png_aspect aspect = png_aspect::square);
// The same file's bytes, byte for byte, into *out (replacing what it held)
// instead of a file, so it can be made on any thread and written later.
// False (with libpng's message in *error) when it cannot be made.
bool png_encode_indexed(const uint8_t* pixels, int width, int height, const uint8_t* palette,
                        std::vector<uint8_t>* out, std::string* error,
                        png_aspect aspect = png_aspect::square);
