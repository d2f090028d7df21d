#pragma once
// The tunnel's colour table: which entries hold the texture's colours, the
// side panel's and the credits', and the arithmetic that makes the credits'
// colours and dims both for the screen. Entries 107, 127 and 255 are never
// set by the tunnel.

#include <cstdint>

struct color {
  uint8_t r, g, b;
};
static_assert(sizeof(color) == 3);

// Entries 0 to texture_last: the first colours of the texture's colour map.
inline constexpr int texture_last = 106;

// Entries panel_first to panel_last: the side panel's first colours. A panel
// pixel p is drawn as entry p + panel_first.
inline constexpr int panel_first = 108;
inline constexpr int panel_last = 126;

// A credit stamped over the tunnel moves each pixel it covers up by
// credit_offset, to the credits' copy of that pixel's colour.
inline constexpr int credit_offset = 128;
// The colour table is loaded with the copy of every entry up to the panel's
// last; only the texture's colours have a copy that is not black.
inline constexpr int credit_last = credit_offset + panel_last;

// The credits' colours are the texture's blended halfway towards this grey.
inline constexpr uint8_t credit_grey = 205;
inline uint8_t credit_tint(uint8_t c, uint8_t blend) {
  return static_cast<uint8_t>((c + blend) / 2);
}

// On screen the texture's colours are dimmed to a sixth, a fifth in blue;
// the credits' colours less, to a fifth, a sixth in blue, so that they stand
// out. The panel's colours are shown as they are.
inline color dimmed(color c) {
  return {static_cast<uint8_t>(c.r / 6), static_cast<uint8_t>(c.g / 6),
          static_cast<uint8_t>(c.b / 5)};
}
inline color credit_dimmed(color c) {
  return {static_cast<uint8_t>(c.r / 5), static_cast<uint8_t>(c.g / 5),
          static_cast<uint8_t>(c.b / 6)};
}
