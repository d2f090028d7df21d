#pragma once
// The texture fetch every tunnel renderer shares: a cell's texel is the one
// at its 16-bit index plus the frame's offset, the sum kept to 16 bits.

#include <bit>
#include <cstdint>
#include <cstring>

#include "tunnel/tunnel.h"

static_assert(std::endian::native == std::endian::little, "texels are packed low byte first");

// The texture's texels twice over: a cell's index plus the frame's offset,
// at most 2 * 65535, reads the texel at the sum kept to 16 bits without
// wrapping it, one instruction less for each texel. Filled by
// MakeTunnelTables.
extern const uint8_t (&tunnel_texels_twice)[2 * 65536];

// The frame-wide offset: RadOff rows and AngOff columns into the texture.
// Unsigned arithmetic wraps like the 16-bit index it is kept to; only the
// low 16 bits of the sum matter.
inline uint16_t texel_shift(int RadOff, int AngOff) {
  return static_cast<uint16_t>(static_cast<uint32_t>(RadOff) * 256u +
                               static_cast<uint32_t>(AngOff));
}

// The texels of count cells into out. Eight texels are gathered into one
// word and stored together: the loop is bound by its loads, and this halves
// the instructions around them.
inline void gather_texels(const uint16_t* cells, uint16_t shift, uint8_t* out, int count) {
  const uint8_t* texels = tunnel_texels_twice + shift;
  int k = 0;
  for (; k + 8 <= count; k += 8) {
    uint64_t eight = 0;
    for (int i = 0; i < 8; ++i) eight |= static_cast<uint64_t>(texels[cells[k + i]]) << (8 * i);
    std::memcpy(out + k, &eight, 8);
  }
  for (; k < count; ++k) out[k] = texels[cells[k]];
}
