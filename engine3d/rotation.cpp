#include "engine3d/rotation.h"

#include <cstring>

#include "maths/trig.h"

namespace {

rotation_matrix build_rotation(double ax, double ay, double az) {
  const double r = rad;
  const float cx = static_cast<float>(trig_cos(ax * r));
  const float sx = static_cast<float>(trig_sin(ax * r));
  const float cy = static_cast<float>(trig_cos(ay * r));
  const float sy = static_cast<float>(trig_sin(ay * r));
  const float cz = static_cast<float>(trig_cos(az * r));
  const float sz = static_cast<float>(trig_sin(az * r));
  const double dcx = cx, dsx = sx, dcy = cy, dsy = sy, dcz = cz, dsz = sz;

  rotation_matrix m;
  m.cycz = static_cast<float>(dcy * dcz);
  m.sxsycz_cxsz = static_cast<float>(dsx * dsy * dcz - dcx * dsz);
  m.cxsycz__sxsz = static_cast<float>(dcx * dsy * dcz + dsx * dsz);
  m.cysz = static_cast<float>(dcy * dsz);
  m.sxsysz__cxcz = static_cast<float>(dsx * dsy * dsz + dcx * dcz);
  m.cxsysz_sxcz = static_cast<float>(dcx * dsy * dsz - dsx * dcz);
  m.minus_sy = -sy;
  m.sxcy = static_cast<float>(dsx * dcy);
  m.cxcy = static_cast<float>(dcx * dcy);
  return m;
}

// A frame asks for the same rotation several times (an object's for its
// vertices and again for its normals, the camera's for every object), and
// each build takes six correctly rounded sines and cosines. The last few
// are kept, found by the angles' bits rather than by ==, so that -0 and NaN
// are found only as themselves: a kept matrix is always the one a new
// build would give.
struct kept_rotation {
  uint64_t ax, ay, az;
  rotation_matrix m;
};
// The show's objects and its camera.
constexpr int kept_count = 4;
kept_rotation kept[kept_count];
int kept_filled = 0, kept_next = 0;

uint64_t bits_of(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

}  // namespace

rotation_matrix make_rotation(double ax, double ay, double az) {
  const uint64_t bx = bits_of(ax), by = bits_of(ay), bz = bits_of(az);
  for (int i = 0; i < kept_filled; ++i)
    if (kept[i].ax == bx && kept[i].ay == by && kept[i].az == bz) return kept[i].m;
  const rotation_matrix m = build_rotation(ax, ay, az);
  kept[kept_next] = {bx, by, bz, m};
  kept_next = (kept_next + 1) % kept_count;
  if (kept_filled < kept_count) ++kept_filled;
  return m;
}
