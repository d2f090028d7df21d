#include "tunnel/shown.h"

bool shown_rows_mirror(const uint16_t (&cells)[65536]) {
  for (int r = centre_row + 1; r <= shown_last_row; ++r) {
    const int m = 256 - r;
    for (int x = 1; x < 256; ++x) {
      if (x == centre_column) continue;
      if (cells[r * 256 + x] != cells[m * 256 + 256 - x]) return false;
    }
  }
  return true;
}
