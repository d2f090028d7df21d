// The far-to-near order of the face list. A stable sort: faces of equal
// depth keep their list order, so every frame comes out the same whatever
// a C library's qsort does with ties. It allocates nothing; the caller
// provides the scratch space once.
#pragma once

#include <cstdint>

#include "engine3d/records3d.h"

// Sorts list[0, count) far to near: by `z`, the largest first, equal depths
// in list order. scratch[0, count) is the work space.
void depth_sort(face_3d** list, uint32_t count, face_3d** scratch);
