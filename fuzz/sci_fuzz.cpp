// The linked-in pictures in the ColoRIX layout, as SCI_from reads them from
// a block of bytes. A picture it returns must lie inside the block: its
// palette is copied from the header and its width x height pixels are read
// here, one by one, as the tunnel draws them; a block that cannot hold them
// gives a 0 x 0 picture.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tunnel/tunnel.h"

namespace {

// Where the pixels read end up, so that the reads are not left out.
volatile uint32_t seen;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const SCI pic = SCI_from(data, size);
  if (size < sci_header_bytes) {
    if (pic.x != 0 || pic.y != 0) std::abort();
    return 0;
  }
  int16_t x, y;
  std::memcpy(&x, data + 4, 2);
  std::memcpy(&y, data + 6, 2);
  const bool fits = x >= 0 && y >= 0 &&
                    static_cast<size_t>(x) * static_cast<size_t>(y) <= size - sci_header_bytes;
  if (pic.x != (fits ? x : 0) || pic.y != (fits ? y : 0)) std::abort();
  if (std::memcmp(pic.pal, data + 10, sizeof pic.pal) != 0) std::abort();
  const size_t pixels = static_cast<size_t>(pic.x) * static_cast<size_t>(pic.y);
  if (pixels > 0 && pic.data != data + sci_header_bytes) std::abort();
  uint32_t sum = 0;
  for (size_t k = 0; k < pixels; ++k) sum += pic.data[k];
  seen = sum;
  return 0;
}
