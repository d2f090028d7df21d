#pragma once
// The tunnel drawn straight onto the screen, only the window rows that the
// run shows (rows 25 to 224, at tunnel_screen_x, tunnel_screen_y), for half
// the texture fetches where the cell table allows: a shown row below the
// centre row whose cells are those of a shown row above it, reversed, is
// copied from that row instead of fetched.

#include <cstdint>

// Rows shown_first_row to shown_last_row of the window are the screen's
// rows 0 to 199; the mirrored rows are centre_row + 1 to shown_last_row,
// row r taken from row 256 - r.
inline constexpr int shown_first_row = 25;
inline constexpr int shown_last_row = 224;
inline constexpr int centre_row = 128;
// In a mirrored row these columns are fetched all the same: column 0 would
// mirror column 256, beyond the window, and the centre column holds the
// angle straight down in the rows below the centre and straight up above
// it, which are not half a turn apart.
inline constexpr int centre_column = 128;

// Whether cells mirror: cell (x, r) equals cell (256 - x, 256 - r) for every
// mirrored row r and every column x but 0 and centre_column.
bool shown_rows_mirror(const uint16_t (&cells)[65536]);

// Draws into screen (320 bytes a row) what DrawTunnel with these offsets
// and cells, then ts2tscr(tunnel_screen_x, tunnel_screen_y), puts there,
// without touching ts. With mirrored (only where shown_rows_mirror(cells)
// holds) the mirrored rows are copied from the rows above the centre.
void draw_shown_tunnel(const uint16_t (&cells)[65536], bool mirrored, int RadOff, int AngOff,
                       uint8_t* screen);
