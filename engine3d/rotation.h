// The 3x3 rotation Rz(az) * Ry(ay) * Rx(ax) with single-precision
// coefficients, shared by the three transforms.
#pragma once

#include <cstdint>

#include "engine3d/records3d.h"

struct rotation_matrix {
  float cycz, sxsycz_cxsz, cxsycz__sxsz;
  float cysz, sxsysz__cxcz, cxsysz_sxcz;
  float minus_sy, sxcy, cxcy;
};

// Angles in degrees.
rotation_matrix make_rotation(double ax, double ay, double az);

// M * p + t, each row summed in double and truncated toward zero.
inline int32_t rotate_row(float a, float b, float c, point_3d p, int32_t t) {
  const double sum = static_cast<double>(a) * p.x + static_cast<double>(b) * p.y +
                     static_cast<double>(c) * p.z + t;
  return static_cast<int32_t>(sum);
}

inline point_3d rotate_point(const rotation_matrix& m, point_3d p, point_3d t) {
  return {
      rotate_row(m.cycz, m.sxsycz_cxsz, m.cxsycz__sxsz, p, t.x),
      rotate_row(m.cysz, m.sxsysz__cxcz, m.cxsysz_sxcz, p, t.y),
      rotate_row(m.minus_sy, m.sxcy, m.cxcy, p, t.z),
  };
}
