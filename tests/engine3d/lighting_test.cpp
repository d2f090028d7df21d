#include <gtest/gtest.h>

#include <vector>

#include "engine3d/engine3d.h"
#include "engine3d/lighting.h"
#include "engine3d/palette_scale.h"
#include "tests/engine3d/test_object.h"
#include "tests/support/scoped_global.h"

namespace {

// One triangle facing the torus part's camera, all corners well inside the
// view range, lit by the torus part's light.
class OneFace : public ::testing::Test {
 protected:
  test_object t{3, {{0, 1, 2}}};
  std::vector<light_type> light_list;
  lights_type lights{};
  camera_type camera{};
  const scoped_global<int> band_width{palette_scale, 63};

  void SetUp() override {
    q1 = 0, q2 = 0, q3 = -3500;
    t.camera = {{0, 0, 2100}, {100, 0, 2100}, {0, 100, 2100}};
    t.face_normal_world[0] = {0, 0, -1024};
    t.faces[0].source_color = 64;
    set_lights({{0, 0, -2000, 0, 0, -2000, 0.0f, 1.0f}});
  }

  void set_lights(std::vector<light_type> list) {
    light_list = std::move(list);
    lights.source = light_list.data();
    lights.sources = static_cast<uint8_t>(light_list.size());
  }
  face_3d& face() { return t.faces[0]; }
};

struct normal_case {
  vector_3d n;
  uint8_t color;
};

// Light direction (0, 0, -2000), intensity 1, palette_scale 63, band at 64.
const normal_case one_light_cases[] = {
    {{0, 0, -1024}, 127},  // straight at the light
    {{0, 887, -512}, 95},  // 60 degrees: 64 + trunc(31.5)
    {{1024, 0, 0}, 64},    // perpendicular
    {{0, 0, 1024}, 64},    // facing away: no ambient term
    {{0, 0, 0}, 64},       // zero length lights nothing
};

TEST_F(OneFace, GouraudColoursEachCorner) {
  for (const auto& c : one_light_cases) {
    t.normal_world = {c.n, c.n, c.n};
    object_draw_poly_light2(&t.object, camera, lights);
    EXPECT_EQ(face().visible, 1);
    EXPECT_EQ(face().shade, 2);
    for (uint8_t vc : face().vertex_color)
      EXPECT_EQ(vc, c.color) << c.n.x << "," << c.n.y << "," << c.n.z;
  }
  EXPECT_EQ(light_list[0].abs_vector, 2000.0f);
}

TEST_F(OneFace, GouraudCornersAreLitIndependently) {
  t.normal_world = {{0, 0, -1024}, {0, 887, -512}, {1024, 0, 0}};
  object_draw_poly_light2(&t.object, camera, lights);
  EXPECT_EQ(face().vertex_color[0], 127);
  EXPECT_EQ(face().vertex_color[1], 95);
  EXPECT_EQ(face().vertex_color[2], 64);
}

TEST_F(OneFace, FlatColoursTheFaceByItsNormal) {
  for (const auto& c : one_light_cases) {
    t.face_normal_world[0] = c.n;
    if (c.n.z > 0) continue;  // turned away from the viewer: not lit at all
    object_draw_poly_light1(&t.object, camera, lights);
    EXPECT_EQ(face().visible, 1);
    EXPECT_EQ(face().shade, 1);
    EXPECT_EQ(face().color, c.color) << c.n.x << "," << c.n.y << "," << c.n.z;
  }
}

TEST_F(OneFace, LightSumIsCappedAndNeedsLights) {
  t.normal_world = {{0, 0, -1024}, {0, 0, -1024}, {0, 0, -1024}};
  set_lights({{0, 0, 0, 0, 0, -2000, 0.0f, 1.0f}, {0, 0, 0, 0, 0, -5, 0.0f, 1.0f}});
  object_draw_poly_light2(&t.object, camera, lights);
  EXPECT_EQ(face().vertex_color[0], 127);
  EXPECT_EQ(light_list[1].abs_vector, 5.0f);

  // Two half-strength lights add up to full light.
  set_lights({{0, 0, 0, 0, 0, -2000, 0.0f, 0.5f}, {0, 0, 0, 0, 0, -7, 0.0f, 0.5f}});
  object_draw_poly_light2(&t.object, camera, lights);
  EXPECT_EQ(face().vertex_color[0], 127);

  set_lights({});
  object_draw_poly_light2(&t.object, camera, lights);
  EXPECT_EQ(face().vertex_color[0], 64);
  object_draw_poly_light1(&t.object, camera, lights);
  EXPECT_EQ(face().color, 64);
}

TEST_F(OneFace, BandWrapsAt8Bits) {
  face().source_color = 200;
  t.normal_world = {{0, 0, -1024}, {0, 0, -1024}, {0, 0, -1024}};
  object_draw_poly_light2(&t.object, camera, lights);
  EXPECT_EQ(face().vertex_color[0], 7);
}

TEST_F(OneFace, PhongCopiesCornerNormals) {
  t.normal_world = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  light_list[0].abs_vector = -1.0f;
  object_draw_poly_light3(&t.object, camera, lights);
  EXPECT_EQ(face().shade, 3);
  EXPECT_EQ(face().visible, 1);
  EXPECT_TRUE(point_is(face().normal[0], {1, 2, 3}));
  EXPECT_TRUE(point_is(face().normal[2], {7, 8, 9}));
  EXPECT_EQ(light_list[0].abs_vector, -1.0f);
}

TEST_F(OneFace, CornersAreProjected) {
  t.camera[2] = {0, 100, 0};
  object_draw_poly_light2(&t.object, camera, lights);
  EXPECT_TRUE(point_is(*face().vertices_project[0], {160, 100, 2100}));
  EXPECT_TRUE(point_is(*face().vertices_project[1], {179, 100, 2100}));
  EXPECT_TRUE(point_is(*face().vertices_project[2], {160, -39900, 1}));
}

TEST_F(OneFace, FaceTurnedAwayIsHiddenAndUntouched) {
  t.face_normal_world[0] = {0, 1, 1};
  face().shade = 9;
  face().color = 1;
  face().vertex_color[0] = 2;
  *face().vertices_project[0] = {7, 7, 7};
  for (auto model : {object_draw_poly_light1, object_draw_poly_light2, object_draw_poly_light3}) {
    face().visible = 1;
    model(&t.object, camera, lights);
    EXPECT_EQ(face().visible, 0);
    EXPECT_EQ(face().shade, 9);
    EXPECT_EQ(face().color, 1);
    EXPECT_EQ(face().vertex_color[0], 2);
    EXPECT_TRUE(point_is(*face().vertices_project[0], {7, 7, 7}));
  }
  // An edge-on face passes the facing test.
  t.face_normal_world[0] = {1024, 0, 0};
  object_draw_poly_light2(&t.object, camera, lights);
  EXPECT_EQ(face().visible, 1);
}

TEST_F(OneFace, ViewRangeNeedsOneCornerStrictlyInside) {
  const struct {
    point_3d corner;
    bool in_range;
  } cases[] = {
      {{0, 0, 200}, false},     {{0, 0, 201}, true},
      {{0, 0, 9999}, true},     {{0, 0, 10000}, false},
      {{400, 0, 1000}, false},  // would project to column 320
      {{-400, 0, 1000}, false}, {{399, 0, 1000}, true},
      {{0, 250, 1000}, false},  // row 0, but the bound is symmetric and strict
      {{0, -249, 1000}, true},
  };
  for (const auto& c : cases) {
    // The other two corners are out of range, so this one decides.
    t.normal_world = {{0, 0, -1024}, {0, 0, -1024}, {0, 0, -1024}};
    t.camera = {c.corner, {0, 0, 50}, {0, 0, 20000}};
    face().vertex_color[0] = 3;
    object_draw_poly_light2(&t.object, camera, lights);
    EXPECT_EQ(face().visible, c.in_range ? 1 : 0)
        << c.corner.x << "," << c.corner.y << "," << c.corner.z;
    EXPECT_EQ(face().shade, 2);
    // Out of range: corners projected, colours left alone.
    EXPECT_EQ(face().vertex_color[0], c.in_range ? 127 : 3);
    EXPECT_TRUE(point_is(*face().vertices_project[2], {160, 100, 20000}));
  }
}

TEST_F(OneFace, FlatFaceOutOfRangeGetsItsSourceColour) {
  t.camera = {{0, 0, 50}, {0, 0, 60}, {0, 0, 20000}};
  object_draw_poly_light1(&t.object, camera, lights);
  EXPECT_EQ(face().visible, 0);
  EXPECT_EQ(face().shade, 1);
  EXPECT_EQ(face().color, 64);
}

// Meshes of more vertices than any torus are lit corner by corner instead of
// from per-vertex results; a face at the top of such a mesh comes out as the
// same face of a small one.
TEST_F(OneFace, LargeMeshLightsLikeASmallOne) {
  const uint32_t base = 256 * 256;
  test_object big(base + 3, {{base, base + 1, base + 2}});
  t.normal_world = {{0, 0, -1024}, {0, 887, -512}, {1024, 0, 0}};
  t.camera[1] = {-500, 30, 1900};
  for (uint32_t k = 0; k < 3; ++k) {
    big.camera[base + k] = t.camera[k];
    big.normal_world[base + k] = t.normal_world[k];
  }
  big.face_normal_world[0] = t.face_normal_world[0];
  big.faces[0].source_color = face().source_color;
  for (auto model : {object_draw_poly_light1, object_draw_poly_light2, object_draw_poly_light3}) {
    model(&t.object, camera, lights);
    model(&big.object, camera, lights);
    const face_3d& want = face();
    const face_3d& got = big.faces[0];
    EXPECT_EQ(got.visible, want.visible);
    EXPECT_EQ(got.shade, want.shade);
    EXPECT_EQ(got.color, want.color);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(got.vertex_color[k], want.vertex_color[k]) << "corner " << k;
      EXPECT_TRUE(point_is(*got.vertices_project[k], *want.vertices_project[k])) << "corner " << k;
      EXPECT_TRUE(point_is(got.normal[k], want.normal[k])) << "corner " << k;
    }
  }
}

}  // namespace
