// The three lighting models: each decides which faces are drawn this frame,
// projects their corners and prepares what the matching filler needs (one
// flat colour, three corner colours, or three corner normals).
#pragma once

#include "engine3d/records3d.h"

void object_draw_poly_light1(object_3d_type* object_3d, camera_type camera, lights_type lights);
void object_draw_poly_light2(object_3d_type* object_3d, camera_type camera, lights_type lights);
void object_draw_poly_light3(object_3d_type* object_3d, camera_type camera, lights_type lights);
