// A hand-built object whose arrays live in vectors, for driving the
// transforms and lighting models on a few chosen vertices and faces.
#pragma once

#include <array>
#include <vector>

#include "engine3d/records3d.h"

struct test_object {
  std::vector<point_3d> local, world, camera, normal_local, normal_world;
  std::vector<point_3d> face_normal_local, face_normal_world, projected;
  std::vector<face_3d> faces;
  std::vector<face_3d*> face_ptrs;
  object_3d_type object{};

  test_object(size_t vertices, const std::vector<std::array<uint32_t, 3>>& corners)
      : local(vertices),
        world(vertices),
        camera(vertices),
        normal_local(vertices),
        normal_world(vertices),
        face_normal_local(corners.size()),
        face_normal_world(corners.size()),
        projected(3 * corners.size()),
        faces(corners.size()),
        face_ptrs(corners.size()) {
    for (size_t i = 0; i < corners.size(); ++i) {
      for (int k = 0; k < 3; ++k) {
        faces[i].vertex[k] = corners[i][k];
        faces[i].vertices_project[k] = &projected[3 * i + k];
      }
      face_ptrs[i] = &faces[i];
    }
    object.num_vertices = static_cast<uint32_t>(vertices);
    object.num_polygons = static_cast<uint32_t>(corners.size());
    object.vertices_local = local.data();
    object.vertices_world = world.data();
    object.vertices_camera = camera.data();
    object.face = face_ptrs.data();
    object.vertices_normal_local = normal_local.data();
    object.vertices_normal_world = normal_world.data();
    object.faces_normal_local = face_normal_local.data();
    object.faces_normal_world = face_normal_world.data();
  }
};

inline bool same_point(point_3d a, point_3d b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

inline ::testing::AssertionResult point_is(point_3d got, point_3d want) {
  if (same_point(got, want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << ")";
}
