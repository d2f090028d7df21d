#include "engine3d/engine3d.h"

#include <algorithm>
#include <cstring>

#include "engine3d/rotation.h"
#include "engine3d/screen.h"
#include "engine3d/wrap32.h"
#include "maths/trig.h"

int32_t q1 = 0, q2 = 0, q3 = 0;

void object_local_to_world(object_3d_type* object_3d) {
  const rotation_matrix m = make_rotation(object_3d->xang, object_3d->yang, object_3d->zang);
  const point_3d pos = {object_3d->x, object_3d->y, object_3d->z};
  for (uint32_t i = 0; i < object_3d->num_vertices; ++i)
    object_3d->vertices_world[i] = rotate_point(m, object_3d->vertices_local[i], pos);
}

void object_normal_to_world(object_3d_type* object_3d) {
  const rotation_matrix m = make_rotation(object_3d->xang, object_3d->yang, object_3d->zang);
  const point_3d none = {0, 0, 0};
  for (uint32_t i = 0; i < object_3d->num_vertices; ++i)
    object_3d->vertices_normal_world[i] =
        rotate_point(m, object_3d->vertices_normal_local[i], none);
  for (uint32_t i = 0; i < object_3d->num_polygons; ++i)
    object_3d->faces_normal_world[i] = rotate_point(m, object_3d->faces_normal_local[i], none);
}

// The third column of the rotation built from the negated camera angles,
// in double from single-precision sines and cosines.
struct viewing_axis {
  double x, y, z;
};

static viewing_axis make_viewing_axis(const camera_type& camera) {
  const double r = rad;
  const double cx = static_cast<float>(trig_cos(-static_cast<double>(camera.xang) * r));
  const double sx = static_cast<float>(trig_sin(-static_cast<double>(camera.xang) * r));
  const double cy = static_cast<float>(trig_cos(-static_cast<double>(camera.yang) * r));
  const double sy = static_cast<float>(trig_sin(-static_cast<double>(camera.yang) * r));
  const double cz = static_cast<float>(trig_cos(-static_cast<double>(camera.zang) * r));
  const double sz = static_cast<float>(trig_sin(-static_cast<double>(camera.zang) * r));
  return {cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy};
}

// A world point 1000 units behind the camera along its viewing axis. The
// axis is worked out again only when the camera turns (its angles' bits
// change): every object asks for it every frame, each time with six
// correctly rounded sines and cosines.
static void set_viewer_point(const camera_type& camera) {
  static bool known = false;
  static uint32_t known_angles[3];
  static viewing_axis axis;
  const float now[3] = {camera.xang, camera.yang, camera.zang};
  uint32_t angles[3];
  std::memcpy(angles, now, sizeof angles);
  if (!known || !std::equal(angles, angles + 3, known_angles)) {
    axis = make_viewing_axis(camera);
    std::copy(angles, angles + 3, known_angles);
    known = true;
  }
  const double back = -1000.0f;
  q1 = wrap_add(static_cast<int32_t>(axis.x * back), camera.x);
  q2 = wrap_add(static_cast<int32_t>(axis.y * back), camera.y);
  q3 = wrap_add(static_cast<int32_t>(axis.z * back), camera.z);
}

void object_world_to_camera(object_3d_type* object_3d, camera_type camera) {
  const rotation_matrix m = make_rotation(camera.xang, camera.yang, camera.zang);
  const point_3d none = {0, 0, 0};
  for (uint32_t i = 0; i < object_3d->num_vertices; ++i) {
    const point_3d w = object_3d->vertices_world[i];
    const point_3d d = {wrap_sub(w.x, camera.x), wrap_sub(w.y, camera.y), wrap_sub(w.z, camera.z)};
    object_3d->vertices_camera[i] = rotate_point(m, d, none);
  }
  set_viewer_point(camera);
}

void object_draw_points(object_3d_type* object_3d) {
  for (uint32_t i = 0; i < object_3d->num_vertices; ++i) {
    const point_3d a = object_3d->vertices_camera[i];
    const point_3d b = project_point(a);
    // The depth test looks at the camera-space depth: a point in the
    // camera's own plane is not in front of the viewer.
    if (b.y < graph.miny || b.y > graph.maxy || b.x < graph.minx || b.x > graph.maxx || a.z <= 0)
      continue;
    const uint8_t color = static_cast<uint8_t>(a.z / 7 + 10);
    tempscreen[static_cast<uint32_t>(graph.bpl) * static_cast<uint32_t>(b.y) +
               static_cast<uint32_t>(b.x)] = color;
  }
}
