// Object transforms (local to world, normals to world, world to camera),
// the perspective projection and the dot plotter.
#pragma once

#include "engine3d/records3d.h"
#include "engine3d/screen.h"
#include "engine3d/wrap32.h"

// Viewer point left by the last object_world_to_camera, read by the
// lighting models' facing test.
extern int32_t q1, q2, q3;

void object_local_to_world(object_3d_type* object_3d);
void object_normal_to_world(object_3d_type* object_3d);
void object_world_to_camera(object_3d_type* object_3d, camera_type camera);
void object_draw_points(object_3d_type* object_3d);

// Camera space to screen: x, y in pixels around the centre of `graph`,
// z the depth with 0 replaced by 1.
inline point_3d project_point(point_3d a) {
  if (a.z == 0) a.z = 1;
  return {
      wrap_add(wrap_div(wrap_mul(a.x, perspective), a.z), graph.centerx),
      wrap_sub(graph.centery, wrap_div(wrap_mul(a.y, perspective), a.z)),
      a.z,
  };
}
