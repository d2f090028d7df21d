// The per-frame path from scene objects to pixels: transform and light each
// object, gather the visible faces of all active objects into one list,
// order it far to near, and clip and fill each face with the rasteriser
// routines of its shading kind. A painter's algorithm: later faces overwrite
// earlier ones in `tempscreen`.
#pragma once

#include <cstdint>

#include "engine3d/records3d.h"

// The scene. Only the first `numobj` entries are used.
extern object_3d_type object_e3d[20];
extern int numobj;

// Transforms, lights and projects an active object with the lighting model
// `shading` (0 dots, 1 flat, 2 Gouraud, 3 Phong; any other value only
// transforms). An inactive object is left untouched.
void rotate_and_setup_polygons(object_3d_type* object_3d, camera_type camera, lights_type lights,
                               uint8_t shading);

// Fills `faces` with the visible faces of the active objects among the
// first `numobj` of `object_e3d`, in object then face order, sets each one's
// `z` to the mean depth of its corners and returns how many there are.
uint32_t setup_face_list(face_3d** faces, uint32_t numobj);

// Clips and fills the visible faces of the list in list order.
void draw_faces(face_3d** faces, uint32_t faces_to_draw, lights_type lights);
