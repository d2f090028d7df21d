#include <cmath>
#include <cstring>

#include "tunnel/cells.h"
#include "tunnel/gather.h"
#include "tunnel/shown.h"
#include "tunnel/tunnel.h"

namespace {

uint8_t radtab[65536];
uint8_t angtab[65536];
uint16_t cells[65536];
bool mirrored = false;
uint8_t texels_twice[2 * 65536];

// Texture row by whole radius from the centre: a depth that rises fast near
// the vanishing point and slowly towards the rim, wrapping modulo 256.
constexpr uint8_t depth_by_radius[181] = {
    97,  97,  196, 254, 31,  49,  60,  66,  73,  78,  83,  88,  93,  100, 106, 113, 121, 128, 136,
    143, 151, 159, 168, 175, 183, 191, 199, 207, 213, 221, 228, 234, 240, 247, 253, 4,   8,   15,
    19,  24,  30,  34,  39,  43,  47,  51,  55,  59,  61,  65,  68,  71,  74,  76,  79,  81,  84,
    86,  88,  91,  93,  94,  96,  98,  100, 101, 103, 104, 106, 107, 108, 109, 111, 112, 112, 113,
    114, 115, 116, 117, 118, 119, 119, 120, 121, 122, 122, 123, 123, 124, 125, 125, 126, 126, 127,
    127, 128, 128, 129, 130, 131, 131, 132, 133, 133, 133, 134, 134, 135, 136, 136, 136, 137, 138,
    138, 138, 139, 140, 140, 141, 141, 142, 142, 143, 143, 144, 144, 146, 146, 147, 147, 148, 148,
    149, 150, 150, 151, 152, 153, 153, 154, 155, 155, 156, 157, 157, 158, 159, 160, 160, 161, 162,
    163, 164, 165, 165, 166, 167, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 176, 177, 178,
    178, 180, 180, 182, 182, 183, 184, 184, 186, 187};

uint8_t angle_of(int dx, int dy) {
  if (dx == 0) return dy < 0 ? 193 : dy > 0 ? 63 : 31;
  const double a = std::atan(static_cast<double>(dy) / dx) * 128 / 3.142;
  return static_cast<uint8_t>(static_cast<int>(a));
}

uint8_t depth_of(int dx, int dy) {
  int n = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
  // Only the window's corner cells, which the renderer never reads, lie
  // beyond the profile.
  if (n > 180) n = 180;
  return depth_by_radius[n];
}

}  // namespace

const uint8_t (&RADTAB)[65536] = radtab;
const uint8_t (&ANGTAB)[65536] = angtab;
const uint16_t (&tunnel_cells)[65536] = cells;
const bool& tunnel_cells_mirrored = mirrored;
const uint8_t (&tunnel_texels_twice)[2 * 65536] = texels_twice;

void MakeTunnelTables() {
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const int p = y * 256 + x;
      const int dx = x - 128, dy = y - 128;
      radtab[p] = depth_of(dx, dy);
      // The angle of (-dx, -dy) is the arc tangent of the very same
      // quotient, so the rows below the centre take it from the cell
      // opposite, above, where there is one: half the arc tangents, which
      // are most of the tables' cost at start-up.
      angtab[p] =
          dy > 0 && dx != 0 && x > 0 ? angtab[(256 - y) * 256 + (256 - x)] : angle_of(dx, dy);
      cells[p] = static_cast<uint16_t>(radtab[p] * 256 + 2 * angtab[p]);
    }
  }
  mirrored = shown_rows_mirror(cells);
  for (int half = 0; half < 2; ++half)
    std::memcpy(texels_twice + half * 65536, TUNNLE + texture_texels_at, 65536);
}
