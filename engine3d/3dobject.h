// The torus mesh generator: builds and reshapes the only kind of object the
// show draws.
#pragma once

#include <cstdint>

#include "engine3d/records3d.h"

// Allocates every array of the object and fills the local vertices, the
// faces and both normal arrays. Leaves position, angles and `active` to the
// caller. If memory runs out, prints one line and ends the program with
// the failure status 0.
void create_torus(object_3d_type* object_3d, uint8_t segments, uint8_t sides, float r1a, float r1b,
                  float r2a, float r2b);

// Recomputes the local vertices only; faces and normals stay as created.
void modify_torus(object_3d_type* object_3d, uint8_t segments, uint8_t sides, float r1a, float r1b,
                  float r2a, float r2b);
