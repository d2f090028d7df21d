#include "engine3d/3dobject.h"

#include <cstdio>
#include <new>

#include "engine3d/calc3d.h"
#include "framework/quit.h"
#include "maths/trig.h"

namespace {

[[noreturn]] void out_of_memory() {
  std::fputs("Not enough memory for the 3D objects.\r\n", stdout);
  quit(status_failed, "");
}

// Blocks are cleared, so a face field the lighting has not yet written
// reads 0 rather than whatever the heap held.
template <class T>
T* allocate(uint32_t count) {
  T* block = new (std::nothrow) T[count]{};
  if (block == nullptr) out_of_memory();
  return block;
}

template <class T>
T* allocate_one() {
  T* block = new (std::nothrow) T{};
  if (block == nullptr) out_of_memory();
  return block;
}

// The cosines and sines of the angles 360 / steps * i degrees, i below
// steps, taken in single precision as the generator takes them. They depend
// on the step count alone, and a reshaping torus is made again with the
// same counts every frame, so each table is kept for the count it was last
// made for.
struct circle_steps {
  int steps = 0;
  double cos[256], sin[256];
};

const circle_steps& steps_around(circle_steps& table, int steps) {
  if (table.steps == steps) return table;
  for (int i = 0; i < steps; ++i) {
    const float angle = static_cast<float>(static_cast<double>(rad) * 360.0 / steps * i);
    table.cos[i] = trig_cos(static_cast<double>(angle));
    table.sin[i] = trig_sin(static_cast<double>(angle));
  }
  table.steps = steps;
  return table;
}

circle_steps tube_steps, ring_steps;

// The tube offsets depend only on the tube step and the ring's sine and
// cosine only on the ring, so each is worked out once rather than for every
// vertex; the values, and so the vertices, are the same.
void torus_vertices(object_3d_type* object_3d, uint8_t segments, uint8_t sides, float r1a,
                    float r1b, float r2a, float r2b) {
  const circle_steps& tube = steps_around(tube_steps, sides);
  const circle_steps& ring = steps_around(ring_steps, segments);
  float h[256], w[256];
  for (int i = 0; i < sides; ++i) {
    h[i] = static_cast<float>(tube.cos[i] * r2a);
    w[i] = static_cast<float>(tube.sin[i] * r2b);
  }
  object_3d->num_vertices = 0;
  for (int j = 0; j < segments; ++j) {
    const double cos_phi = ring.cos[j];
    const double sin_phi = ring.sin[j];
    for (int i = 0; i < sides; ++i) {
      const float x = static_cast<float>(cos_phi * (static_cast<double>(r1a) + w[i]));
      const float y = static_cast<float>(sin_phi * (static_cast<double>(r1b) + w[i]));
      object_3d->num_vertices++;
      object_3d->vertices_local[object_3d->num_vertices - 1] = {
          static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(h[i])};
    }
  }
}

// Scales a vector to length 1024. A zero vector (only a degenerate mesh has
// one) stays zero instead of dividing by zero.
vector_3d scale_to_1024(vector_3d n) {
  const float len = abs_vector_3d(n);
  if (len == 0.0f) return {0, 0, 0};
  const double unit = 1024.0f;
  return {
      static_cast<int32_t>(n.x / static_cast<double>(len) * unit),
      static_cast<int32_t>(n.y / static_cast<double>(len) * unit),
      static_cast<int32_t>(n.z / static_cast<double>(len) * unit),
  };
}

void torus_faces(object_3d_type* object_3d, uint32_t segments, uint32_t sides) {
  for (uint32_t j = 0; j < segments; ++j) {
    for (uint32_t m = 0; m < sides; ++m) {
      const uint32_t p = j * sides + m;
      const uint32_t q = j * sides + (m + 1) % sides;
      const uint32_t r = (j + 1) % segments * sides + m;
      const uint32_t s = (j + 1) % segments * sides + (m + 1) % sides;
      face_3d* even = object_3d->face[2 * p];
      face_3d* odd = object_3d->face[2 * p + 1];
      even->vertex[0] = p, even->vertex[1] = q, even->vertex[2] = r;
      odd->vertex[0] = s, odd->vertex[1] = r, odd->vertex[2] = q;
    }
  }
}

void face_normals(object_3d_type* object_3d) {
  const point_3d* v = object_3d->vertices_local;
  for (uint32_t i = 0; i < object_3d->num_polygons; ++i) {
    const face_3d& f = *object_3d->face[i];
    vector_3d u, w, n;
    make_vector_3d(v[f.vertex[0]], v[f.vertex[1]], &u);
    make_vector_3d(v[f.vertex[0]], v[f.vertex[2]], &w);
    cross_product_3d(u, w, &n);
    object_3d->faces_normal_local[i] = scale_to_1024(n);
  }
}

// A vertex's normal is the mean of the normals of the faces that use it,
// summed in face order. The sums are gathered in one walk over the faces,
// each face adding its normal to its corners' sums (once to a corner it
// names twice), which adds the same normals in the same order as a scan of
// every face for each vertex. They are kept here for every torus the
// generator builds (at most 255 x 255 vertices).
struct normal_sum {
  float x, y, z;
  uint8_t faces;
};
normal_sum normal_sums[256 * 256];

void vertex_normals(object_3d_type* object_3d) {
  const uint32_t vertices = object_3d->num_vertices;
  for (uint32_t vi = 0; vi < vertices; ++vi) normal_sums[vi] = {};
  for (uint32_t i = 0; i < object_3d->num_polygons; ++i) {
    const face_3d& f = *object_3d->face[i];
    const point_3d n = object_3d->faces_normal_local[i];
    for (int k = 0; k < 3; ++k) {
      const uint32_t vi = f.vertex[k];
      if ((k > 0 && vi == f.vertex[0]) || (k > 1 && vi == f.vertex[1])) continue;
      normal_sum& sum = normal_sums[vi];
      sum.x = static_cast<float>(static_cast<double>(sum.x) + n.x);
      sum.y = static_cast<float>(static_cast<double>(sum.y) + n.y);
      sum.z = static_cast<float>(static_cast<double>(sum.z) + n.z);
      sum.faces++;
    }
  }
  for (uint32_t vi = 0; vi < vertices; ++vi) {
    const normal_sum& sum = normal_sums[vi];
    const uint8_t num = sum.faces;
    if (num == 0) continue;
    const vector_3d mean = {
        static_cast<int32_t>(static_cast<double>(sum.x) / num),
        static_cast<int32_t>(static_cast<double>(sum.y) / num),
        static_cast<int32_t>(static_cast<double>(sum.z) / num),
    };
    object_3d->vertices_normal_local[vi] = scale_to_1024(mean);
  }
}

}  // namespace

void create_torus(object_3d_type* object_3d, uint8_t segments, uint8_t sides, float r1a, float r1b,
                  float r2a, float r2b) {
  const uint32_t vertices = static_cast<uint32_t>(segments) * sides;
  const uint32_t polygons = 2 * vertices;
  object_3d->num_vertices = vertices;
  object_3d->num_polygons = polygons;
  object_3d->vertices_local = allocate<point_3d>(vertices);
  object_3d->vertices_world = allocate<point_3d>(vertices);
  object_3d->vertices_camera = allocate<point_3d>(vertices);
  object_3d->face = allocate<face_3d*>(polygons);
  // The face records first and their projection points after them, so
  // that the records lie close together for the per-frame walks over the
  // faces and the depth sort.
  for (uint32_t i = 0; i < polygons; ++i) object_3d->face[i] = allocate_one<face_3d>();
  for (uint32_t i = 0; i < polygons; ++i)
    for (int k = 0; k < 3; ++k) object_3d->face[i]->vertices_project[k] = allocate_one<point_3d>();
  object_3d->faces_normal_local = allocate<point_3d>(polygons);
  object_3d->faces_normal_world = allocate<point_3d>(polygons);
  object_3d->vertices_normal_local = allocate<point_3d>(vertices);
  object_3d->vertices_normal_world = allocate<point_3d>(vertices);

  torus_vertices(object_3d, segments, sides, r1a, r1b, r2a, r2b);
  torus_faces(object_3d, segments, sides);
  face_normals(object_3d);
  vertex_normals(object_3d);
}

void modify_torus(object_3d_type* object_3d, uint8_t segments, uint8_t sides, float r1a, float r1b,
                  float r2a, float r2b) {
  torus_vertices(object_3d, segments, sides, r1a, r1b, r2a, r2b);
}
