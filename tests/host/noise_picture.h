#pragma once
// Test helper: a 320x200 picture of 32-bit pixels set at random (the same
// for the same seed), so that a pixel or a channel gone wrong shows.

#include <cstdint>
#include <vector>

#include "framework/vga.h"

// mask: the bits of each pixel that may be set (0x00FFFFFF: no alpha).
inline std::vector<uint32_t> noise_picture(uint32_t seed, uint32_t mask = 0xFFFFFFFFu) {
  std::vector<uint32_t> src(vga_bytes);
  for (uint32_t& p : src) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    p = seed & mask;
  }
  return src;
}
