#pragma once
// The textured tunnel: its texture and lookup tables, the renderer, the
// side panel, the credit pictures with the shared palette, and the run.

#include <cstddef>
#include <cstdint>

#include "tunnel/colours.h"

// The texture as linked in: a TGA file, colour map at byte 18, the 256x256
// texels at byte 786 (a 16-bit texture index k is byte 786 + k: high byte
// the row, low byte the column).
extern const uint8_t TUNNLE[];
extern const size_t TUNNLE_size;
inline constexpr size_t texture_colour_map_at = 18;
inline constexpr size_t texture_texels_at = 786;

// Per-cell depth (texture row) and angle (texture column) of the 256x256
// tunnel window; entry y * 256 + x, centre cell (128, 128). Read-only.
extern const uint8_t (&RADTAB)[65536];
extern const uint8_t (&ANGTAB)[65536];
// Computes RADTAB and ANGTAB, and with them what the renderers read: each
// cell's texture index, whether the shown rows are point-symmetric (checked
// once, here) and a copy of the texels; the tunnel needs them before its
// first frame.
void MakeTunnelTables();

// The tunnel window: 256 rows of 256 palette indices.
extern uint8_t ts[65536];
void DrawTunnel(int RadOff, int AngOff);
void ts2tscr(int x, int y);
// Where the run shows the window: its rows 25 to 224 on the screen's rows,
// from the left edge.
inline constexpr int tunnel_screen_x = 0;
inline constexpr int tunnel_screen_y = -25;
// The run's frame: into tscr what DrawTunnel, then ts2tscr(tunnel_screen_x,
// tunnel_screen_y) put there, fetching only the shown cells (about half of
// them where the tables are point-symmetric) and leaving ts alone.
void draw_tunnel_on_screen(int RadOff, int AngOff);

extern color PALETTE[256];

// A picture in the ColoRIX layout: "RIX3", width, height, an unread word,
// 256 palette entries and width x height pixels. Read from the linked-in
// bytes by SCI_from.
struct SCI {
  char rix[4];
  int16_t x;
  int16_t y;
  int16_t dummy;
  color pal[256];
  const uint8_t* data;
};
inline constexpr size_t sci_header_bytes = 778;
// Reads a picture; a block too short for its header or its pixels gives a
// picture of size 0 x 0, which draws nothing.
SCI SCI_from(const uint8_t* bytes, size_t size);

// The side panel and the ten credit pictures, in the order they are shown.
const SCI& SIDE();
const SCI& CREDIT(int n);  // n 1 to 10

// The tunnel's colours into PALETTE, from the linked-in texture and side
// panel, and the panel poured into the right-hand band of tscr.
void drawside();
// drawside with other pictures: texture laid out as TUNNLE is. The image
// tools draw their previews of new pictures with it.
void drawside_with(const uint8_t* texture, const SCI& side);
// A texture colour blended halfway towards grey: the credits' colours.
color Brighten(color c);
void AddPic(const SCI* pic, int x, int y);
void setcolor(uint8_t color, uint8_t r, uint8_t g, uint8_t b);
// PALETTE into the colour table, dimmed as the tunnel shows it.
void set_tunnel_palette();

// The tunnel run: panel and palette, then up to 600 frames paced by the
// display, ended early by a waiting key. Ft is the show's tunnel phase.
void RunTunnel(float& Ft);
// The phase step of one tunnel frame: Ft advanced by 1.9, rounded once.
float TunnelStep(float Ft);
// The credit picture stamped in tunnel frame fc, or 0 for none.
int TunnelCredit(int fc);
// Where on the screen a credit's top left corner is stamped.
inline constexpr int credit_x = 28;
inline constexpr int credit_y = 65;
