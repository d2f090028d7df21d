// The picture files as the picture part reads them: the palette, then the
// pixels, from one opened file. Beside memory safety it checks what the
// readers promise: whole palette entries from byte 10 reach the colour
// table (6 bits kept) and no other entry changes; the pixels from byte 778
// reach the buffer, and bytes the file does not hold keep what they held.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "framework/vga.h"
#include "fuzz/memory_file.h"
#include "pictures/dgf_file.h"

namespace {

constexpr uint8_t untouched = 0xA5;

size_t bytes_from(size_t size, long offset, size_t most) {
  const size_t at = static_cast<size_t>(offset);
  if (size <= at) return 0;
  return size - at < most ? size - at : most;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = memory_file_holding(data, size);
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) std::abort();
  vga_reset();
  // Its own allocation, exactly the size of a picture, so that a write past
  // its end is caught.
  std::unique_ptr<uint8_t[]> pixels(new uint8_t[dgf_pixel_bytes]);
  std::memset(pixels.get(), untouched, dgf_pixel_bytes);
  load_dgf_palette(f);
  read_dgf_pixels(f, pixels.get());
  std::fclose(f);

  const size_t entries = bytes_from(size, dgf_palette_offset, 256 * 3) / 3;
  const vga_rgb* dac = vga_dac();
  for (size_t e = 0; e < entries; ++e) {
    const uint8_t* rgb = data + dgf_palette_offset + 3 * e;
    if (dac[e].r != (rgb[0] & 63) || dac[e].g != (rgb[1] & 63) || dac[e].b != (rgb[2] & 63))
      std::abort();
  }
  for (size_t e = entries; e < 256; ++e)
    if (dac[e].r != 0 || dac[e].g != 0 || dac[e].b != 0) std::abort();
  // Compared whole rather than byte by byte: a loop here would be traced
  // for coverage at every byte and slow the fuzzer down many times over.
  const size_t delivered = bytes_from(size, dgf_pixels_offset, dgf_pixel_bytes);
  if (delivered > 0 && std::memcmp(pixels.get(), data + dgf_pixels_offset, delivered) != 0)
    std::abort();
  static uint8_t untouched_picture[dgf_pixel_bytes];
  if (untouched_picture[0] != untouched) std::memset(untouched_picture, untouched, dgf_pixel_bytes);
  if (std::memcmp(pixels.get() + delivered, untouched_picture, dgf_pixel_bytes - delivered) != 0)
    std::abort();
  return 0;
}
