#include <gtest/gtest.h>

#include <vector>

#include "engine3d/3dobject.h"
#include "tests/engine3d/release_torus.h"

namespace {

bool same(point_3d a, point_3d b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

::testing::AssertionResult point_is(point_3d got, point_3d want) {
  if (same(got, want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ")";
}

// Built once for the tests that read it.
class ShowTorus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    torus = new object_3d_type{};
    create_torus(torus, 24, 24, 510.0f, 510.0f, 240.0f, 240.0f);
  }
  static void TearDownTestSuite() {
    release_torus(torus);
    delete torus;
  }
  static object_3d_type* torus;
};
object_3d_type* ShowTorus::torus = nullptr;

TEST_F(ShowTorus, Counts) {
  EXPECT_EQ(+torus->num_vertices, 576u);
  EXPECT_EQ(+torus->num_polygons, 1152u);
}

TEST_F(ShowTorus, Vertices) {
  const struct {
    uint32_t index;
    point_3d v;
  } cases[] = {
      {0, {510, 0, 240}},
      {1, {572, 0, 231}},
      {6, {750, 0, 0}},
      {24, {492, 131, 240}},
      // The single-precision angle lands just past pi: a tiny negative
      // tube offset truncates the radius to 509.
      {12, {509, 0, -240}},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(point_is(torus->vertices_local[c.index], c.v)) << "vertex " << c.index;
}

TEST_F(ShowTorus, FacesSplitEachQuadAndCloseTheSurface) {
  const struct {
    uint32_t index;
    uint32_t a, b, c;
  } cases[] = {
      {0, 0, 1, 24},   {1, 25, 24, 1},       {46, 23, 0, 47},
      {47, 24, 47, 0}, {1150, 575, 552, 23}, {1151, 0, 23, 552},
  };
  for (const auto& c : cases) {
    const face_3d& f = *torus->face[c.index];
    EXPECT_EQ(+f.vertex[0], c.a) << "face " << c.index;
    EXPECT_EQ(+f.vertex[1], c.b) << "face " << c.index;
    EXPECT_EQ(+f.vertex[2], c.c) << "face " << c.index;
  }
}

TEST_F(ShowTorus, EveryFaceHasItsOwnProjectionRecords) {
  for (uint32_t i = 0; i < torus->num_polygons; ++i) {
    const face_3d& f = *torus->face[i];
    // Unary + reads the packed fields into values for the comparisons.
    ASSERT_NE(+f.vertices_project[0], nullptr);
    ASSERT_NE(+f.vertices_project[0], +f.vertices_project[1]);
    ASSERT_NE(+f.vertices_project[1], +f.vertices_project[2]);
  }
}

TEST_F(ShowTorus, Normals) {
  EXPECT_TRUE(point_is(torus->faces_normal_local[0], {147, 20, 1013}));
  EXPECT_TRUE(point_is(torus->faces_normal_local[1], {146, 19, 1013}));
  EXPECT_TRUE(point_is(torus->vertices_normal_local[6], {1024, 0, 0}));
  EXPECT_TRUE(point_is(torus->vertices_normal_local[0], {1, -6, 1023}));
}

TEST_F(ShowTorus, ReshapingMovesVerticesOnly) {
  const point_3d face_normal_0 = torus->faces_normal_local[0];
  const point_3d vertex_normal_0 = torus->vertices_normal_local[0];
  modify_torus(torus, 24, 24, 170.0f, 170.0f, 80.0f, 80.0f);
  EXPECT_TRUE(point_is(torus->vertices_local[0], {170, 0, 80}));
  EXPECT_TRUE(point_is(torus->vertices_local[6], {250, 0, 0}));
  EXPECT_EQ(+torus->num_vertices, 576u);
  EXPECT_TRUE(point_is(torus->faces_normal_local[0], face_normal_0));
  EXPECT_TRUE(point_is(torus->vertices_normal_local[0], vertex_normal_0));
  modify_torus(torus, 24, 24, 510.0f, 510.0f, 240.0f, 240.0f);
  EXPECT_TRUE(point_is(torus->vertices_local[1], {572, 0, 231}));
}

// Reshaping to the shape a torus already has keeps its vertices; vertices
// changed since by anything else are made again.
TEST_F(ShowTorus, ReshapingToTheSameShapeMakesItsVerticesAgain) {
  modify_torus(torus, 24, 24, 170.0f, 170.0f, 80.0f, 80.0f);
  modify_torus(torus, 24, 24, 170.0f, 170.0f, 80.0f, 80.0f);
  EXPECT_TRUE(point_is(torus->vertices_local[6], {250, 0, 0}));
  torus->vertices_local[6] = {1, 2, 3};
  torus->num_vertices = 0;
  modify_torus(torus, 24, 24, 170.0f, 170.0f, 80.0f, 80.0f);
  EXPECT_TRUE(point_is(torus->vertices_local[6], {250, 0, 0}));
  EXPECT_EQ(+torus->num_vertices, 576u);
  modify_torus(torus, 24, 24, 510.0f, 510.0f, 240.0f, 240.0f);
  EXPECT_TRUE(point_is(torus->vertices_local[1], {572, 0, 231}));
}

// Tori of other step counts made between the show's: each gets the angles
// of its own counts, and the show's torus made again its own vertices.
TEST(TorusSteps, EachTorusTakesTheAnglesOfItsOwnStepCounts) {
  object_3d_type show{}, other{};
  create_torus(&show, 24, 24, 510.0f, 510.0f, 240.0f, 240.0f);
  create_torus(&other, 6, 8, 100.0f, 100.0f, 10.0f, 10.0f);
  const struct {
    uint32_t index;
    point_3d v;
  } cases[] = {
      {0, {100, 0, 10}},     // ring step 0, tube step 0
      {2, {110, 0, 0}},      // tube step 2 of 8: 90 degrees
      {8, {49, 86, 10}},     // ring step 1 of 6: 60 degrees
      {20, {-50, 86, -10}},  // ring step 2, tube step 4: 120 and 180 degrees
  };
  for (const auto& c : cases)
    EXPECT_TRUE(point_is(other.vertices_local[c.index], c.v)) << "vertex " << c.index;
  modify_torus(&show, 24, 24, 510.0f, 510.0f, 240.0f, 240.0f);
  EXPECT_TRUE(point_is(show.vertices_local[1], {572, 0, 231}));
  EXPECT_TRUE(point_is(show.vertices_local[24], {492, 131, 240}));
  release_torus(&show);
  release_torus(&other);
}

// Vertex normals of small tori, as the generator that scanned every face
// for every vertex made them: each the mean of its faces' normals, scaled
// to length 1024 (zero where the faces around a vertex cancel out).
TEST(TorusSteps, VertexNormalsOfSmallTori) {
  const struct {
    uint8_t segments, sides;
    std::vector<point_3d> normals;
  } cases[] = {
      {3, 2, {{0, -1024, 0}, {0, 1024, 0}, {859, 556, 0}, {-859, -556, 0}, {-865, 547, 0},
              {865, -547, 0}}},
      {2, 3, {{0, -1024, 0}, {0, 1024, 0}, {0, 0, 0}, {0, 1024, 0}, {0, -1024, 0}, {0, 0, 0}}},
  };
  for (const auto& c : cases) {
    object_3d_type torus{};
    create_torus(&torus, c.segments, c.sides, 100.0f, 80.0f, 30.0f, 20.0f);
    ASSERT_EQ(+torus.num_vertices, c.normals.size());
    for (uint32_t v = 0; v < torus.num_vertices; ++v)
      EXPECT_TRUE(point_is(torus.vertices_normal_local[v], c.normals[v]))
          << int(c.segments) << " x " << int(c.sides) << ", vertex " << v;
    release_torus(&torus);
  }
}

}  // namespace
