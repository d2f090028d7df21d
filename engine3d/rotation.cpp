#include "engine3d/rotation.h"

#include "maths/trig.h"

rotation_matrix make_rotation(double ax, double ay, double az) {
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
