#include "engine3d/lighting.h"

#include <cstdlib>

#include "engine3d/calc3d.h"
#include "engine3d/diffuse.h"
#include "engine3d/engine3d.h"

namespace {

// A vertex is a corner of several faces (six on a torus), and each of them
// gets the same projection, view-range verdict and, for model 2, light sum.
// So these are worked out once per vertex and call, kept here for every
// mesh the torus generator can build (up to 255 x 255 vertices); a larger
// object is handled corner by corner with the same functions.
constexpr uint32_t cached_vertices = 256 * 256;

struct vertex_view {
  point_3d projected;
  bool in_range;
};

vertex_view vertex_views[cached_vertices];
float vertex_lights[cached_vertices];

bool fits_cache(const object_3d_type* object_3d) {
  return object_3d->num_vertices <= cached_vertices;
}

// Whether a camera-space corner lies in the view range, and its projection.
vertex_view view_vertex(point_3d a) {
  const double half_width = 160.0 / perspective;
  const double half_height = 100.0 / perspective;
  const bool in_range = a.z > 200 && a.z < 10000 && std::llabs(a.x) < a.z * half_width &&
                        std::llabs(a.y) < a.z * half_height;
  return {project_point(a), in_range};
}

void view_vertices(const object_3d_type* object_3d) {
  if (!fits_cache(object_3d)) return;
  for (uint32_t v = 0; v < object_3d->num_vertices; ++v)
    vertex_views[v] = view_vertex(object_3d->vertices_camera[v]);
}

float vertex_light(const object_3d_type* object_3d, uint32_t v, lights_type lights) {
  const vector_3d n = object_3d->vertices_normal_world[v];
  const float abs_v_n = abs_vector_3d(n);
  return diffuse_sum(n, abs_v_n, lights);
}

// Facing test, view-range test and projection common to the three models.
// Returns whether the face goes on to its model's lighting step; `ok` tells
// whether at least one corner lies in the view range.
[[gnu::always_inline]] inline bool visible_and_project(object_3d_type* object_3d, uint32_t i,
                                                       bool& ok) {
  face_3d& f = *object_3d->face[i];
  const vector_3d n = object_3d->faces_normal_world[i];
  const vector_3d c = {q1, q2, q3};
  const float cos_n_c = static_cast<float>(dot_product_3d(n, c));
  if (cos_n_c < 0) {
    f.visible = 0;
    return false;
  }
  f.visible = 1;
  ok = false;
  const bool cached = fits_cache(object_3d);
  for (int k = 0; k < 3; ++k) {
    const uint32_t v = f.vertex[k];
    const vertex_view view = cached ? vertex_views[v] : view_vertex(object_3d->vertices_camera[v]);
    ok = ok || view.in_range;
    *f.vertices_project[k] = view.projected;
  }
  if (!ok) f.visible = 0;
  return true;
}

}  // namespace

void object_draw_poly_light1(object_3d_type* object_3d, camera_type, lights_type lights) {
  update_light_lengths(lights);
  view_vertices(object_3d);
  for (uint32_t i = 0; i < object_3d->num_polygons; ++i) {
    bool ok;
    if (!visible_and_project(object_3d, i, ok)) continue;
    face_3d& f = *object_3d->face[i];
    float cos_n_l = 0.0f;
    if (ok) {
      const vector_3d n = object_3d->faces_normal_world[i];
      cos_n_l = diffuse_sum(n, abs_vector_3d(n), lights);
    }
    f.color = band_color(f.source_color, cos_n_l);
    f.shade = 1;
  }
}

void object_draw_poly_light2(object_3d_type* object_3d, camera_type, lights_type lights) {
  update_light_lengths(lights);
  view_vertices(object_3d);
  const bool cached = fits_cache(object_3d);
  if (cached)
    for (uint32_t v = 0; v < object_3d->num_vertices; ++v)
      vertex_lights[v] = vertex_light(object_3d, v, lights);
  for (uint32_t i = 0; i < object_3d->num_polygons; ++i) {
    bool ok;
    if (!visible_and_project(object_3d, i, ok)) continue;
    face_3d& f = *object_3d->face[i];
    if (ok) {
      for (int k = 0; k < 3; ++k) {
        const uint32_t v = f.vertex[k];
        const float cos_n_l = cached ? vertex_lights[v] : vertex_light(object_3d, v, lights);
        f.vertex_color[k] = band_color(f.source_color, cos_n_l);
      }
    }
    f.shade = 2;
  }
}

void object_draw_poly_light3(object_3d_type* object_3d, camera_type, lights_type) {
  view_vertices(object_3d);
  for (uint32_t i = 0; i < object_3d->num_polygons; ++i) {
    bool ok;
    if (!visible_and_project(object_3d, i, ok)) continue;
    face_3d& f = *object_3d->face[i];
    if (ok) {
      for (int k = 0; k < 3; ++k) f.normal[k] = object_3d->vertices_normal_world[f.vertex[k]];
    }
    f.shade = 3;
  }
}
