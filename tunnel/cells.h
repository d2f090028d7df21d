#pragma once
// Each tunnel cell's texture index without offsets, from its depth and
// doubled angle: RADTAB * 256 + 2 * ANGTAB, kept to 16 bits. The renderer
// adds one frame-wide offset to it, which gives the same 16-bit sum as
// adding the offsets to the depth and to the angle one by one.

#include <cstdint>

extern const uint16_t (&tunnel_cells)[65536];
// Whether the shown rows below the centre repeat those above it, reversed
// (shown_rows_mirror of tunnel_cells), checked once by MakeTunnelTables.
extern const bool& tunnel_cells_mirrored;
