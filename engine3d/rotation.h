// The 3x3 rotation Rz(az) * Ry(ay) * Rx(ax) with single-precision
// coefficients, shared by the three transforms.
#pragma once

#include <cstdint>

#include "records3d.h"

struct rotation_matrix {
    float cycz, sxsycz_cxsz, cxsycz__sxsz;
    float cysz, sxsysz__cxcz, cxsysz_sxcz;
    float minus_sy, sxcy, cxcy;
};

// Angles in degrees.
rotation_matrix make_rotation(double ax, double ay, double az);

// M * p + t, each row summed in double and truncated toward zero.
point_3d rotate_point(const rotation_matrix& m, point_3d p, point_3d t);
