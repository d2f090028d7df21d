#include "pictures/glow.h"

#include "framework/vga.h"
#include "pictures/random.h"
#include "pictures/smooth.h"

namespace {

uint16_t random_values[vga_bytes];

// One random value per pixel of the mask, in pixel order.
void feed(uint8_t* heat, const glow_mask& mask) {
  next_randoms(random_values, mask.pixel_count);
  const uint16_t* value = random_values;
  for (int r = 0; r < mask.run_count; ++r) {
    uint8_t* h = heat + mask.runs[r].start;
    const int length = mask.runs[r].length;
    for (int i = 0; i < length; ++i) h[i] = static_cast<uint8_t>(h[i] + value[i] % 8);
    value += length;
  }
}

}  // namespace

void find_glow_mask(const uint8_t* picture, glow_mask* mask) {
  mask->run_count = 0;
  mask->pixel_count = 0;
  for (int i = 0; i < vga_bytes;) {
    if (picture[i] == 0) {
      ++i;
      continue;
    }
    const int start = i;
    while (i < vga_bytes && picture[i] != 0) ++i;
    mask->runs[mask->run_count++] = {static_cast<uint16_t>(start),
                                     static_cast<uint16_t>(i - start)};
    mask->pixel_count += i - start;
  }
}

void glow_frame(uint8_t* heat, const glow_mask& mask) {
  feed(heat, mask);
  smooth_heat(heat);
}
