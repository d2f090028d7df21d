// Gives back everything orbix_setup allocated, so that a test can build the
// scene again without leaking; the show itself never releases it.
#pragma once

#include "engine3d/screen.h"
#include "tests/engine3d/release_torus.h"
#include "torus/face_list.h"
#include "torus/orbix.h"

inline void release_scene() {
  for (int k = 0; k < numobj; ++k) {
    release_torus(&object_e3d[k]);
    object_e3d[k] = {};
  }
  delete[] faces;
  delete[] faces_scratch;
  delete[] pal;
  delete[] tempscreen;
  faces = nullptr;
  faces_scratch = nullptr;
  pal = tempscreen = nullptr;
}
