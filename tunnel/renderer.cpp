#include <cstring>

#include "framework/demo.h"
#include "tunnel/cells.h"
#include "tunnel/gather.h"
#include "tunnel/tunnel.h"

uint8_t ts[65536];

void DrawTunnel(int RadOff, int AngOff) {
  constexpr int first = 256, count = 65023;
  gather_texels(tunnel_cells + first, texel_shift(RadOff, AngOff), ts + first, count);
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
