// Records shared by every stage of the 3D engine, the rasteriser and the
// torus part. They are byte-packed: each is its fields in order with no
// padding, and the asserts below pin the sizes.
#pragma once

#include <cstdint>

#pragma pack(push, 1)

struct point_3d {
  int32_t x;
  int32_t y;
  int32_t z;
};

// Same layout as point_3d; used where the triple is a direction.
using vector_3d = point_3d;

struct face_3d {
  uint32_t vertex[3];
  point_3d* vertices_project[3];
  point_3d normal[3];
  uint8_t color;
  uint8_t source_color;
  uint8_t vertex_color[3];
  int32_t z;
  uint8_t visible;
  uint8_t active;
  uint8_t shade;
  uint8_t type;
};

struct object_3d_type {
  int32_t x, y, z;
  int16_t xang, yang, zang;
  uint32_t num_vertices;
  uint32_t num_polygons;
  uint8_t active;
  point_3d* vertices_local;
  point_3d* vertices_world;
  point_3d* vertices_camera;
  face_3d** face;
  point_3d* vertices_normal_local;
  point_3d* vertices_normal_world;
  point_3d* faces_normal_local;
  point_3d* faces_normal_world;
};

struct camera_type {
  int32_t x, y, z;
  int32_t nx, ny, nz;
  float xang, yang, zang;
};

struct light_type {
  int32_t x, y, z;
  int32_t nx, ny, nz;
  float abs_vector;
  float intensity;
};

struct lights_type {
  light_type* source;
  uint8_t sources;
};

#pragma pack(pop)

constexpr unsigned pointer_bytes = sizeof(void*);
static_assert(sizeof(point_3d) == 12);
static_assert(sizeof(face_3d) == 12 + 3 * pointer_bytes + 36 + 5 + 4 + 4);
static_assert(sizeof(object_3d_type) == 12 + 6 + 8 + 1 + 8 * pointer_bytes);
static_assert(sizeof(camera_type) == 36);
static_assert(sizeof(light_type) == 32);
static_assert(sizeof(lights_type) == pointer_bytes + 1);

// Projection distance in pixels: camera-space (x, y, z) lands x * 400 / z
// pixels right of the screen centre.
inline constexpr int32_t perspective = 400;
// Degrees to radians, pi / 180 rounded to single precision.
inline constexpr float rad = 0.0174532924f;
