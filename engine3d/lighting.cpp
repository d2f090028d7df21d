#include "engine3d/lighting.h"

#include <cstdlib>
#include <cstring>

#include "engine3d/calc3d.h"
#include "engine3d/diffuse.h"
#include "engine3d/engine3d.h"

namespace {

// What a lighting model needs of one corner: the projection, the
// view-range verdict and, for model 2, the vertex's light sum scaled to
// the colour band.
struct corner_result {
  double band_offset;
  point_3d projected;
  bool in_range;
};

// Whether a camera-space corner lies in the view range.
bool in_view_range(point_3d a) {
  const double half_width = 160.0 / perspective;
  const double half_height = 100.0 / perspective;
  return a.z > 200 && a.z < 10000 && std::llabs(a.x) < a.z * half_width &&
         std::llabs(a.y) < a.z * half_height;
}

template <bool lit>
corner_result work_out(const object_3d_type* object_3d, uint32_t v, lights_type lights) {
  const point_3d a = object_3d->vertices_camera[v];
  double offset = 0.0;
  if constexpr (lit) {
    const vector_3d n = object_3d->vertices_normal_world[v];
    offset = band_offset(diffuse_sum(n, abs_vector_3d(n), lights));
  }
  return {offset, project_point(a), in_view_range(a)};
}

// Whether face i turns toward the viewer point. The cosine is taken from
// the integer dot product, and converting it to float keeps its sign, so
// the sign of the integer decides.
bool faces_viewer(const object_3d_type* object_3d, uint32_t i) {
  const vector_3d c = {q1, q2, q3};
  return dot_product_3d(object_3d->faces_normal_world[i], c) >= 0;
}

// Stores the corners' projections and the face's `visible` flag: set when
// at least one corner lies in the view range. Returns that flag.
bool project_corners(face_3d& f, const corner_result (&r)[3]) {
  bool ok = false;
  for (int k = 0; k < 3; ++k) {
    ok = ok || r[k].in_range;
    *f.vertices_project[k] = r[k].projected;
  }
  f.visible = ok;
  return ok;
}

// A vertex is a corner of several faces (six on a torus), and each of them
// gets the same projection, view-range verdict and light sum. So for every
// mesh the torus generator can build (up to 255 x 255 vertices) the faces
// that turn toward the viewer are found first, then the vertices they use
// are worked out once each, and a vertex only faces turned away use costs
// nothing. A larger object is handled corner by corner with the same
// functions.
constexpr uint32_t kept_vertices = 256 * 256;
constexpr uint32_t kept_faces = 2 * kept_vertices;

uint32_t toward_viewer[kept_faces];
bool vertex_wanted[kept_vertices];
corner_result vertex_results[kept_vertices];

// The face loop common to the three models: hides every face turned away
// from the viewer, projects the corners of the others, and hands each of
// those to `model` with its index, whether a corner is in the view range,
// and its corners' results (with light sums when `lit`).
template <bool lit, class Model>
void light_faces(object_3d_type* object_3d, lights_type lights, Model model) {
  const uint32_t faces = object_3d->num_polygons;
  if (object_3d->num_vertices > kept_vertices || faces > kept_faces) {
    for (uint32_t i = 0; i < faces; ++i) {
      face_3d& f = *object_3d->face[i];
      if (!faces_viewer(object_3d, i)) {
        f.visible = 0;
        continue;
      }
      corner_result r[3];
      for (int k = 0; k < 3; ++k) r[k] = work_out<lit>(object_3d, f.vertex[k], lights);
      model(i, f, project_corners(f, r), r);
    }
    return;
  }

  // The facing test of every face, without a branch: each face's index is
  // written and the count moves on only for a face toward the viewer. A
  // face toward the viewer gets its `visible` flag again below.
  uint32_t count = 0;
  for (uint32_t i = 0; i < faces; ++i) {
    object_3d->face[i]->visible = 0;
    toward_viewer[count] = i;
    count += faces_viewer(object_3d, i);
  }
  std::memset(vertex_wanted, 0, object_3d->num_vertices);
  for (uint32_t n = 0; n < count; ++n) {
    const face_3d& f = *object_3d->face[toward_viewer[n]];
    for (int k = 0; k < 3; ++k) vertex_wanted[f.vertex[k]] = true;
  }
  for (uint32_t v = 0; v < object_3d->num_vertices; ++v)
    if (vertex_wanted[v]) vertex_results[v] = work_out<lit>(object_3d, v, lights);
  for (uint32_t n = 0; n < count; ++n) {
    const uint32_t i = toward_viewer[n];
    face_3d& f = *object_3d->face[i];
    const corner_result r[3] = {vertex_results[f.vertex[0]], vertex_results[f.vertex[1]],
                                vertex_results[f.vertex[2]]};
    model(i, f, project_corners(f, r), r);
  }
}

}  // namespace

void object_draw_poly_light1(object_3d_type* object_3d, camera_type, lights_type lights) {
  update_light_lengths(lights);
  light_faces<false>(object_3d, lights, [&](uint32_t i, face_3d& f, bool ok, const auto&) {
    float cos_n_l = 0.0f;
    if (ok) {
      const vector_3d n = object_3d->faces_normal_world[i];
      cos_n_l = diffuse_sum(n, abs_vector_3d(n), lights);
    }
    f.color = band_color(f.source_color, cos_n_l);
    f.shade = 1;
  });
}

void object_draw_poly_light2(object_3d_type* object_3d, camera_type, lights_type lights) {
  update_light_lengths(lights);
  light_faces<true>(object_3d, lights,
                    [](uint32_t, face_3d& f, bool ok, const corner_result (&r)[3]) {
                      if (ok)
                        for (int k = 0; k < 3; ++k)
                          f.vertex_color[k] = band_color_at(f.source_color, r[k].band_offset);
                      f.shade = 2;
                    });
}

void object_draw_poly_light3(object_3d_type* object_3d, camera_type, lights_type lights) {
  light_faces<false>(object_3d, lights, [&](uint32_t, face_3d& f, bool ok, const auto&) {
    if (ok)
      for (int k = 0; k < 3; ++k) f.normal[k] = object_3d->vertices_normal_world[f.vertex[k]];
    f.shade = 3;
  });
}
