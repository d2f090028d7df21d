#include <gtest/gtest.h>

#include <vector>

#include "engine3d/engine3d.h"
#include "engine3d/screen.h"
#include "tests/engine3d/test_object.h"
#include "tests/support/scoped_global.h"

namespace {

TEST(Transforms, LocalToWorldRotatesThenPlaces) {
  const struct {
    int16_t xang, yang, zang;
    point_3d pos, local, world;
  } cases[] = {
      {0, 0, 0, {0, 0, -400}, {10, -20, 30}, {10, -20, -370}},
      // cos(90 * rad) is a tiny positive number whose share truncates away.
      {90, 0, 0, {0, 0, 0}, {0, 100, 0}, {0, 0, 100}},
      {90, 0, 0, {0, 0, 0}, {0, 0, 100}, {0, -100, 0}},
      {0, 0, 90, {0, 0, 0}, {100, 0, 0}, {0, 100, 0}},
      {0, 90, 0, {0, 0, 0}, {0, 0, 100}, {100, 0, 0}},
      {0, 0, 180, {5, 5, 5}, {100, 0, 0}, {-95, 5, 5}},
      // x first, then y: +y goes to +z, which y then turns to +x.
      {90, 90, 0, {0, 0, 0}, {0, 100, 0}, {100, 0, 0}},
  };
  for (const auto& c : cases) {
    test_object t(1, {});
    t.object.xang = c.xang, t.object.yang = c.yang, t.object.zang = c.zang;
    t.object.x = c.pos.x, t.object.y = c.pos.y, t.object.z = c.pos.z;
    t.local[0] = c.local;
    object_local_to_world(&t.object);
    EXPECT_TRUE(point_is(t.world[0], c.world)) << c.xang << " " << c.yang << " " << c.zang;
  }
}

TEST(Transforms, NormalsRotateWithoutTranslation) {
  test_object t(1, {{0, 0, 0}});
  t.object.x = 1000, t.object.y = 2000, t.object.z = 3000;
  t.object.xang = 90;
  t.normal_local[0] = {0, 1024, 0};
  t.face_normal_local[0] = {0, 0, 1024};
  object_normal_to_world(&t.object);
  EXPECT_TRUE(point_is(t.normal_world[0], {0, 0, 1024}));
  EXPECT_TRUE(point_is(t.face_normal_world[0], {0, -1024, 0}));
}

TEST(Transforms, WorldToCameraAndViewerPoint) {
  const struct {
    float xang, yang, zang;
    point_3d world, cam, viewer;
  } cases[] = {
      {0, 0, 0, {0, 0, -400}, {0, 0, 2100}, {0, 0, -3500}},
      {0, 30.0f, 0, {0, 0, -2500}, {0, 0, 0}, {500, 0, -3366}},
      // The camera's own matrix is applied, not its inverse.
      {0, 90.0f, 0, {100, 0, -2500}, {0, 0, -100}, {1000, 0, -2500}},
  };
  for (const auto& c : cases) {
    test_object t(1, {});
    t.world[0] = c.world;
    camera_type camera{};
    camera.z = -2500;
    camera.xang = c.xang, camera.yang = c.yang, camera.zang = c.zang;
    object_world_to_camera(&t.object, camera);
    EXPECT_TRUE(point_is(t.camera[0], c.cam)) << c.yang;
    EXPECT_TRUE(point_is({q1, q2, q3}, c.viewer)) << c.yang;
  }
}

TEST(Projection, Examples) {
  const struct {
    point_3d cam, screen;
  } cases[] = {
      {{100, 50, 400}, {260, 50, 400}},
      {{-101, 0, 400}, {59, 100, 400}},
      {{1, 1, 3}, {293, -33, 3}},
      {{1, 1, 0}, {560, -300, 1}},
      {{100, 0, -400}, {60, 100, -400}},
      // x * 400 wraps at 32 bits before the division.
      {{6000000, 0, 1}, {-1894967296 + 160, 100, 1}},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(point_is(project_point(c.cam), c.screen))
        << c.cam.x << "," << c.cam.y << "," << c.cam.z;
}

TEST(DrawPoints, PlotsDepthColouredDotsInsideTheWindowOnly) {
  std::vector<uint8_t> buffer(64000, 0);
  const scoped_global<uint8_t*> drawing_into{tempscreen, buffer.data()};
  test_object t(8, {});
  t.camera = {
      {0, 0, 2500},       // (160, 100), colour 2500 / 7 + 10 = 367 -> 111
      {400, 0, 1000},     // column 320: outside
      {0, -250, 1000},    // row 200: outside
      {398, -248, 1000},  // (319, 199): inside, colour 152
      {0, 0, 0},          // in the camera plane: not plotted
      {0, 0, -100},       // behind the camera
      {-400, 250, 1000},  // (0, 0): inside, colour 152
      {-401, 0, 1000},    // column -0.4 truncates to 0 -> (0, 100) inside
  };
  const std::vector<point_3d> before = t.camera;
  object_draw_points(&t.object);

  std::vector<uint8_t> want(64000, 0);
  want[100 * 320 + 160] = 111;
  want[199 * 320 + 319] = 152;
  want[0] = 152;
  want[100 * 320 + 0] = 152;
  EXPECT_EQ(buffer, want);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(point_is(t.camera[i], before[i]));
}

}  // namespace
