#include "tests/pictures/scanout_log.h"

#include "framework/host.h"
#include "framework/pcclock.h"
#include "framework/vga.h"
#include "pictures/picture_part.h"

namespace {

std::vector<scanout> entries;

void keep(uint64_t) {
  const uint8_t* screen = vga_memory();
  entries.push_back({vga_label_part(), vga_label_step(), hash_of(screen, bytestocopy),
                     hash_of(screen + bytestocopy, vga_bytes - bytestocopy),
                     hash_of(&vga_dac()[0].r, 768)});
}

}  // namespace

void log_scanouts() {
  entries.clear();
  host_plug({.scanout = keep});
}

const std::vector<scanout>& scanouts() { return entries; }

uint64_t hash_of(const uint8_t* bytes, size_t n) {
  // FNV-1a, 64 bits.
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}
