#include <cstring>

#include "framework/demo.h"
#include "framework/vga.h"
#include "tunnel/colours.h"
#include "tunnel/tunnel.h"

extern const uint8_t SIDE_SCI[];
extern const size_t SIDE_SCI_size;
extern const uint8_t CREDIT01_SCI[], CREDIT02_SCI[], CREDIT03_SCI[], CREDIT04_SCI[], CREDIT05_SCI[],
    CREDIT06_SCI[], CREDIT07_SCI[], CREDIT08_SCI[], CREDIT09_SCI[], CREDIT10_SCI[];
extern const size_t CREDIT01_SCI_size, CREDIT02_SCI_size, CREDIT03_SCI_size, CREDIT04_SCI_size,
    CREDIT05_SCI_size, CREDIT06_SCI_size, CREDIT07_SCI_size, CREDIT08_SCI_size, CREDIT09_SCI_size,
    CREDIT10_SCI_size;

color PALETTE[256];

SCI SCI_from(const uint8_t* bytes, size_t size) {
  SCI pic{};
  if (size < sci_header_bytes) return pic;
  std::memcpy(pic.rix, bytes, 4);
  std::memcpy(&pic.x, bytes + 4, 2);
  std::memcpy(&pic.y, bytes + 6, 2);
  std::memcpy(&pic.dummy, bytes + 8, 2);
  std::memcpy(pic.pal, bytes + 10, sizeof pic.pal);
  pic.data = bytes + sci_header_bytes;
  const bool fits =
      pic.x >= 0 && pic.y >= 0 &&
      static_cast<size_t>(pic.x) * static_cast<size_t>(pic.y) <= size - sci_header_bytes;
  if (!fits) pic.x = pic.y = 0;
  return pic;
}

const SCI& SIDE() {
  static const SCI pic = SCI_from(SIDE_SCI, SIDE_SCI_size);
  return pic;
}

const SCI& CREDIT(int n) {
  static const SCI pics[10] = {
      SCI_from(CREDIT01_SCI, CREDIT01_SCI_size), SCI_from(CREDIT02_SCI, CREDIT02_SCI_size),
      SCI_from(CREDIT03_SCI, CREDIT03_SCI_size), SCI_from(CREDIT04_SCI, CREDIT04_SCI_size),
      SCI_from(CREDIT05_SCI, CREDIT05_SCI_size), SCI_from(CREDIT06_SCI, CREDIT06_SCI_size),
      SCI_from(CREDIT07_SCI, CREDIT07_SCI_size), SCI_from(CREDIT08_SCI, CREDIT08_SCI_size),
      SCI_from(CREDIT09_SCI, CREDIT09_SCI_size), SCI_from(CREDIT10_SCI, CREDIT10_SCI_size)};
  return pics[n - 1];
}

void drawside() { drawside_with(TUNNLE, SIDE()); }

void drawside_with(const uint8_t* texture, const SCI& side) {
  for (int i = 0; i <= texture_last; ++i) {
    const uint8_t* entry = texture + texture_colour_map_at + 3 * i;
    PALETTE[i] = {entry[0], entry[1], entry[2]};
  }
  for (int i = panel_first; i <= panel_last; ++i) PALETTE[i] = side.pal[i - panel_first];

  // The panel is poured into a 64-column band, one picture byte after the
  // other, whatever the picture's width; it stops at the buffer's last row.
  int column = 256, row = 0;
  const int pixels = side.x * side.y;
  for (int k = 0; k < pixels && row < 200; ++k) {
    tscr[row * 320 + column] = static_cast<uint8_t>(side.data[k] + panel_first);
    if (++column > 319) {
      column = 256;
      ++row;
    }
  }

  for (int i = 0; i <= texture_last; ++i) PALETTE[credit_offset + i] = Brighten(PALETTE[i]);
}

color Brighten(color c) {
  const color myfarg = {credit_grey, credit_grey, credit_grey};
  return {credit_tint(c.r, myfarg.r), credit_tint(c.g, myfarg.g), credit_tint(c.b, myfarg.b)};
}

void AddPic(const SCI* pic, int x, int y) {
  // The sizes and the pointers held in locals: a byte written to the
  // screen could otherwise be one of them, read again for every pixel, and
  // the rows could not be done a vector at a time.
  const int width = pic->x, height = pic->y;
  const uint8_t* const data = pic->data;
  uint8_t* const screen = tscr;
  for (int i = 0; i < height - 1; ++i) {
    const uint8_t* from = data + i * width;
    uint8_t* to = screen + (y + i) * 320 + x;
    for (int j = 0; j < width - 1; ++j)
      to[j] = static_cast<uint8_t>(to[j] + (from[j] != 0 ? credit_offset : 0));
  }
}

void setcolor(uint8_t color, uint8_t r, uint8_t g, uint8_t b) {
  outp(vga_port_dac_write_index, color);
  outp(vga_port_dac_data, r);
  outp(vga_port_dac_data, g);
  outp(vga_port_dac_data, b);
}
