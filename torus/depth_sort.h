// The far-to-near order of the face list. A stable sort: faces of equal
// depth keep their list order, so every frame comes out the same whatever
// a C library's qsort does with ties. It allocates nothing; the caller
// provides the scratch space once.
#pragma once

#include <cstdint>

#include "engine3d/records3d.h"

// One face in the sort's work space: its depth, read once, beside it.
struct depth_entry {
  int32_t z;
  face_3d* face;
};

// Sorts list[0, count) far to near: by `z`, the largest first, equal depths
// in list order. scratch[0, 2 * count) is the work space.
void depth_sort(face_3d** list, uint32_t count, depth_entry* scratch);
