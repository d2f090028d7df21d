#include "pictures/dgf_file.h"

#include <cstring>

#include "pictures/colour_table.h"

namespace {

// A failed read may leave its buffer changed beyond the bytes it reports,
// so reads land here and only the bytes delivered are passed on.
uint8_t scratch[dgf_pixel_bytes];

// Reads up to n bytes at offset into scratch; how many arrived. Nothing
// when the file cannot be positioned there.
size_t read_at(std::FILE* file, long offset, size_t n) {
  if (std::fseek(file, offset, SEEK_SET) != 0) return 0;
  return std::fread(scratch, 1, n, file);
}

}  // namespace

void load_dgf_palette(std::FILE* file) {
  const size_t entries = read_at(file, dgf_palette_offset, 256 * 3) / 3;
  for (size_t e = 0; e < entries; ++e)
    set_colour(static_cast<uint8_t>(e), scratch[3 * e], scratch[3 * e + 1], scratch[3 * e + 2]);
}

void read_dgf_pixels(std::FILE* file, uint8_t* pixels) {
  std::memcpy(pixels, scratch, read_at(file, dgf_pixels_offset, dgf_pixel_bytes));
}
