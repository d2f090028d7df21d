#include <cstring>

#include "framework/demo.h"
#include "tunnel/tunnel.h"

uint8_t ts[65536];

void DrawTunnel(int RadOff, int AngOff) {
  const uint8_t* texels = TUNNLE + tunnle_texels;
  // Unsigned arithmetic wraps like the 16-bit index it is kept to; only the
  // low 16 bits of the sum matter.
  const uint32_t shift = static_cast<uint32_t>(RadOff) * 256u + static_cast<uint32_t>(AngOff);
  uint16_t offs = 256;
  for (uint16_t i = 0; i < 65023; ++i, ++offs) {
    const uint16_t tmp2 = static_cast<uint16_t>(2 * ANGTAB[offs]);
    const uint16_t tmp = static_cast<uint16_t>(shift + RADTAB[offs] * 256u + tmp2);
    ts[offs] = texels[tmp];
  }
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
