// Gives back every block create_torus allocated; the show never releases
// a torus, but the tests must not leak under the leak checker.
#pragma once

#include "engine3d/records3d.h"

inline void release_torus(object_3d_type* torus) {
  for (uint32_t i = 0; i < torus->num_polygons; ++i) {
    for (int k = 0; k < 3; ++k) delete torus->face[i]->vertices_project[k];
    delete torus->face[i];
  }
  delete[] torus->face;
  for (point_3d* a : {torus->vertices_local, torus->vertices_world, torus->vertices_camera,
                      torus->vertices_normal_local, torus->vertices_normal_world,
                      torus->faces_normal_local, torus->faces_normal_world})
    delete[] a;
}
