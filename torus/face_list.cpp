#include "torus/face_list.h"

#include "engine3d/engine3d.h"
#include "engine3d/lighting.h"
#include "engine3d/wrap32.h"
#include "raster/clip.h"
#include "raster/polygon.h"

object_3d_type object_e3d[20];
int numobj = 3;

void rotate_and_setup_polygons(object_3d_type* object_3d, camera_type camera, lights_type lights,
                               uint8_t shading) {
  if (!object_3d->active) return;
  object_local_to_world(object_3d);
  object_normal_to_world(object_3d);
  object_world_to_camera(object_3d, camera);
  switch (shading) {
    case 0:
      object_draw_points(object_3d);
      break;
    case 1:
      object_draw_poly_light1(object_3d, camera, lights);
      break;
    case 2:
      object_draw_poly_light2(object_3d, camera, lights);
      break;
    case 3:
      object_draw_poly_light3(object_3d, camera, lights);
      break;
    default:
      break;
  }
}

uint32_t setup_face_list(face_3d** faces, uint32_t numobj) {
  uint32_t count = 0;
  for (uint32_t k = 0; k < numobj; ++k) {
    const object_3d_type& o = object_e3d[k];
    if (!o.active) continue;
    for (uint32_t i = 0; i < o.num_polygons; ++i) {
      face_3d* f = o.face[i];
      if (!f->visible) continue;
      const int32_t sum = wrap_add(wrap_add(f->vertices_project[0]->z, f->vertices_project[1]->z),
                                   f->vertices_project[2]->z);
      f->z = sum / 3;
      faces[count++] = f;
    }
  }
  return count;
}

namespace {

// The list is in depth order, so its faces lie scattered over memory, and
// the loads of a face's record and of its corners would each wait on a
// cache miss. While one face is filled, the record two ahead and the
// corners of the next one are fetched. Inlined: GCC finds an out-of-line
// function of nothing but prefetches free of effects and drops its calls.
[[gnu::always_inline]] inline void fetch_ahead(face_3d* const* faces, uint32_t i, uint32_t count) {
  if (i + 2 < count) {
    const char* record = reinterpret_cast<const char*>(faces[i + 2]);
    __builtin_prefetch(record);
    __builtin_prefetch(record + sizeof(face_3d) - 1);
  }
  if (i + 1 < count) {
    // By index: the packed record's array may not be bound to a reference.
    const face_3d& next = *faces[i + 1];
    for (int k = 0; k < 3; ++k) __builtin_prefetch(next.vertices_project[k]);
  }
}

}  // namespace

void draw_faces(face_3d** faces, uint32_t faces_to_draw, lights_type lights) {
  for (uint32_t i = 0; i < faces_to_draw; ++i) {
    fetch_ahead(faces, i, faces_to_draw);
    const face_3d& f = *faces[i];
    if (!f.visible) continue;
    for (int k = 0; k < 3; ++k) {
      polygon.x[k] = static_cast<int16_t>(f.vertices_project[k]->x);
      polygon.y[k] = static_cast<int16_t>(f.vertices_project[k]->y);
    }
    // Every face goes through its clipper, which also rejects the ones
    // wholly outside the window: the fillers need every vertex inside.
    switch (f.shade) {
      case 1:
        polygon.color = f.color;
        polygon.vertices = 3;
        clip_fpoly();
        if (polygon.vertices) fill_fpoly();
        break;
      case 2:
        for (int k = 0; k < 3; ++k) polygon.c[k] = f.vertex_color[k];
        polygon.vertices = 3;
        clip_gpoly();
        if (polygon.vertices) fill_gpoly();
        break;
      case 3:
        for (int k = 0; k < 3; ++k) polygon.n[k] = f.normal[k];
        polygon.source_color = f.source_color;
        polygon.vertices = 3;
        clip_ppoly();
        if (polygon.vertices) fill_ppoly(lights);
        break;
      default:
        break;
    }
  }
}
