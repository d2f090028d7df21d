#include <gtest/gtest.h>

#include "engine3d/calc3d.h"

namespace {

bool same(vector_3d a, vector_3d b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST(VectorMath, MakeVectorIsTermMinusInit) {
  vector_3d v;
  make_vector_3d({1, 2, 3}, {4, 6, 8}, &v);
  EXPECT_TRUE(same(v, {3, 4, 5}));
  make_vector_3d({4, 6, 8}, {1, 2, 3}, &v);
  EXPECT_TRUE(same(v, {-3, -4, -5}));
  make_vector_3d({-1, 0, 0}, {INT32_MAX, 0, 0}, &v);
  EXPECT_EQ(v.x, INT32_MIN);
}

TEST(VectorMath, Length) {
  const struct {
    vector_3d v;
    float len;
  } cases[] = {
      {{3, 4, 0}, 5.0f},
      {{0, 0, 0}, 0.0f},
      {{0, 0, 1024}, 1024.0f},
      {{0, 0, -2000}, 2000.0f},
      // Squares beyond 32 bits must be formed exactly.
      {{65536, 0, 0}, 65536.0f},
      {{INT32_MIN, 0, 0}, 2147483648.0f},
  };
  for (const auto& c : cases)
    EXPECT_EQ(abs_vector_3d(c.v), c.len) << c.v.x << "," << c.v.y << "," << c.v.z;
}

TEST(VectorMath, DotProductWrapsAt32Bits) {
  const struct {
    vector_3d u, v;
    int32_t dot;
  } cases[] = {
      {{0, 0, 1024}, {0, 0, -3500}, -3584000},
      {{1, 0, 0}, {0, 1, 0}, 0},
      {{1, 2, 3}, {4, 5, 6}, 32},
      {{65536, 0, 0}, {65536, 0, 0}, 0},
      {{46341, 0, 0}, {46341, 0, 0}, static_cast<int32_t>(2147488281u)},
  };
  for (const auto& c : cases) EXPECT_EQ(dot_product_3d(c.u, c.v), c.dot);
}

TEST(VectorMath, CrossProductIsRightHanded) {
  const struct {
    vector_3d u, v, n;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{2, 4, 6}, {1, 2, 3}, {0, 0, 0}},
      {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
  };
  for (const auto& c : cases) {
    vector_3d n;
    cross_product_3d(c.u, c.v, &n);
    EXPECT_TRUE(same(n, c.n)) << n.x << "," << n.y << "," << n.z;
  }
}

TEST(VectorMath, OutputMayAliasAnInput) {
  vector_3d u = {1, 2, 3};
  cross_product_3d(u, {4, 5, 6}, &u);
  EXPECT_TRUE(same(u, {-3, 6, -3}));
  make_vector_3d({1, 1, 1}, u, &u);
  EXPECT_TRUE(same(u, {-4, 5, -4}));
}

}  // namespace
