#include <bit>
#include <cstring>

#include "framework/demo.h"
#include "tunnel/cells.h"
#include "tunnel/tunnel.h"

uint8_t ts[65536];

static_assert(std::endian::native == std::endian::little, "texels are packed low byte first");

void DrawTunnel(int RadOff, int AngOff) {
  const uint8_t* texels = TUNNLE + texture_texels_at;
  // Unsigned arithmetic wraps like the 16-bit index it is kept to; only the
  // low 16 bits of the sum matter.
  const uint16_t shift =
      static_cast<uint16_t>(static_cast<uint32_t>(RadOff) * 256u + static_cast<uint32_t>(AngOff));
  constexpr int first = 256, count = 65023;
  int offs = first;
  // Eight texels are gathered into one word and stored together: the loop
  // is bound by its loads, and this halves the instructions around them.
  for (; offs + 8 <= first + count; offs += 8) {
    uint64_t eight = 0;
    for (int k = 0; k < 8; ++k) {
      const uint16_t tmp = static_cast<uint16_t>(shift + tunnel_cells[offs + k]);
      eight |= static_cast<uint64_t>(texels[tmp]) << (8 * k);
    }
    std::memcpy(ts + offs, &eight, 8);
  }
  for (; offs < first + count; ++offs)
    ts[offs] = texels[static_cast<uint16_t>(shift + tunnel_cells[offs])];
}

void ts2tscr(int x, int y) {
  int offs = 0;
  int len = x + 256 > 319 ? 320 - x : 256;
  if (x < 0) {
    len = x + 256;
    offs = -x;
  }
  for (int i = 0; i < 255; ++i) {
    if (y + i < 0 || y + i >= 200) continue;
    std::memcpy(tscr + (y + i) * 320 + x + offs, ts + i * 256 + offs, static_cast<size_t>(len));
  }
}
