#pragma once
// What the display showed at each scan-out while a test ran, as hashes.

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/picture_part.h"

struct scanout {
  std::string part;
  uint32_t step;
  uint64_t shown;    // rows 0-196 of the frame buffer
  uint64_t bottom;   // rows 197-199
  uint64_t colours;  // the colour table, 768 bytes
};

// Starts a new log, kept at every scan-out from now on (install after
// start_show_machine, which clears the display hooks).
void log_scanouts();
const std::vector<scanout>& scanouts();

uint64_t hash_of(const uint8_t* bytes, size_t n);
inline uint64_t hash_of(const std::vector<uint8_t>& v) { return hash_of(v.data(), v.size()); }
// Rows 0-196 of a 320x200 image.
inline uint64_t shown_hash(const std::vector<uint8_t>& image) {
  return hash_of(image.data(), bytestocopy);
}
