#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "engine3d/3dobject.h"
#include "engine3d/diffuse.h"
#include "engine3d/screen.h"
#include "raster/clip.h"
#include "raster/polygon.h"
#include "tests/engine3d/release_torus.h"
#include "tests/support/scoped_global.h"
#include "torus/depth_sort.h"
#include "torus/face_list.h"

namespace {

// Screen corners of a triangle.
struct triangle {
  int16_t x[3], y[3];
};

// A face's depth by value: the records are packed, so no reference may
// bind to the field.
int32_t depth(const face_3d* f) { return f->z; }

// Hand-made faces in hand-made objects of `object_e3d`, drawn into a frame
// of the test's own; the objects are emptied again afterwards.
class FaceList : public ::testing::Test {
 protected:
  std::vector<uint8_t> frame = std::vector<uint8_t>(64000);
  const scoped_global<uint8_t*> drawing_into{tempscreen, frame.data()};
  std::deque<face_3d> records;
  std::deque<point_3d> points;
  std::deque<std::vector<face_3d*>> face_arrays;
  light_type light = {0, 0, 0, 300, -500, 2000, 0.0f, 1.0f};
  lights_type lights = {&light, 1};

  void SetUp() override { update_light_lengths(lights); }
  void TearDown() override {
    for (object_3d_type& o : object_e3d) o = {};
  }

  // A visible face with its projected corners (x, y on screen, z the
  // depth) and the colour fields every shading kind reads.
  face_3d* face(point_3d a, point_3d b, point_3d c, uint8_t shade = 1, uint8_t color = 9) {
    face_3d& f = records.emplace_back();
    const point_3d corners[] = {a, b, c};
    for (int k = 0; k < 3; ++k) f.vertices_project[k] = &points.emplace_back(corners[k]);
    f.visible = 1;
    f.shade = shade;
    f.color = color;
    f.source_color = 64;
    f.vertex_color[0] = 70;
    f.vertex_color[1] = 100;
    f.vertex_color[2] = 120;
    f.normal[0] = {0, 0, 1024};
    f.normal[1] = {1024, 0, 0};
    f.normal[2] = {0, 1024, 0};
    f.z = 77;
    return &f;
  }
  // A face of a flat triangle at one depth.
  face_3d* flat(int16_t x0, int16_t y0, int16_t size, int32_t depth, uint8_t color) {
    return face({x0, y0, depth}, {x0 + size, y0, depth}, {x0, y0 + size, depth}, 1, color);
  }

  void place(int k, std::vector<face_3d*> faces, uint8_t active = 1) {
    std::vector<face_3d*>& array = face_arrays.emplace_back(std::move(faces));
    object_e3d[k] = {};
    object_e3d[k].face = array.data();
    object_e3d[k].num_polygons = static_cast<uint32_t>(array.size());
    object_e3d[k].active = active;
  }

  // What the rasteriser draws for one triangle through the given clipper
  // and filler, into a blank frame: the expected picture.
  template <class Clip, class Fill>
  static std::vector<uint8_t> drawn_alone(triangle t, Clip clip, Fill fill) {
    std::vector<uint8_t> picture(64000);
    const scoped_global<uint8_t*> drawing_alone_into{tempscreen, picture.data()};
    for (int k = 0; k < 3; ++k) {
      polygon.x[k] = t.x[k];
      polygon.y[k] = t.y[k];
    }
    polygon.vertices = 3;
    clip();
    if (polygon.vertices) fill();
    return picture;
  }
  static std::vector<uint8_t> flat_alone(triangle t, uint8_t color) {
    polygon.color = color;
    return drawn_alone(t, clip_fpoly, fill_fpoly);
  }
  static std::vector<uint8_t> blank() { return std::vector<uint8_t>(64000); }
};

TEST_F(FaceList, GathersTheVisibleFacesOfActiveObjectsWithTheirMeanDepth) {
  face_3d* near_1000 = face({0, 0, 1000}, {0, 0, 1000}, {0, 0, 1002});
  face_3d* hidden = face({0, 0, 5}, {0, 0, 5}, {0, 0, 5});
  hidden->visible = 0;
  face_3d* minus_one = face({0, 0, -1}, {0, 0, -1}, {0, 0, -2});
  face_3d* of_inactive = face({0, 0, 9}, {0, 0, 9}, {0, 0, 9});
  face_3d* four = face({0, 0, 3}, {0, 0, 4}, {0, 0, 5});
  face_3d* beyond = face({0, 0, 8}, {0, 0, 8}, {0, 0, 8});
  place(0, {near_1000, hidden, minus_one});
  place(1, {of_inactive}, 0);
  place(2, {four});
  place(3, {beyond});

  std::vector<face_3d*> list(8, nullptr);
  ASSERT_EQ(setup_face_list(list.data(), 3), 3u);
  EXPECT_EQ(list[0], near_1000);
  EXPECT_EQ(list[1], minus_one);
  EXPECT_EQ(list[2], four);
  EXPECT_EQ(list[3], nullptr);
  // The mean truncates toward zero, on either side of it.
  EXPECT_EQ(depth(near_1000), 1000);
  EXPECT_EQ(depth(minus_one), -1);
  EXPECT_EQ(depth(four), 4);
  // Faces left out are not given a depth.
  EXPECT_EQ(depth(hidden), 77);
  EXPECT_EQ(depth(of_inactive), 77);
  EXPECT_EQ(depth(beyond), 77);
}

TEST_F(FaceList, NothingVisibleGivesAnEmptyListThatDrawsNothing) {
  face_3d* hidden = flat(10, 10, 50, 300, 9);
  hidden->visible = 0;
  place(0, {hidden});
  place(1, {flat(10, 10, 50, 300, 9)}, 0);
  face_3d* list[2] = {nullptr, nullptr};
  const uint32_t count = setup_face_list(list, 3);
  ASSERT_EQ(count, 0u);
  depth_sort(list, count, nullptr);
  draw_faces(list, count, lights);
  EXPECT_EQ(list[0], nullptr);
  EXPECT_EQ(frame, blank());
}

TEST_F(FaceList, FacesAreDrawnFarToNearAndEqualDepthsInListOrder) {
  // Nested triangles listed near, far, middle: drawn far first, each
  // nearer one shows on top. The two equal-depth ones cover the same
  // triangle, and the later one in the list ends on top.
  place(0, {flat(20, 20, 40, 300, 3), flat(10, 10, 100, 900, 9), flat(15, 15, 70, 600, 6)});
  place(1, {flat(200, 20, 60, 500, 1), flat(180, 10, 90, 700, 7), flat(200, 20, 60, 500, 2)});
  face_3d* list[6];
  const uint32_t count = setup_face_list(list, 2);
  ASSERT_EQ(count, 6u);
  depth_entry scratch[12];
  depth_sort(list, count, scratch);
  const int32_t depths[] = {900, 700, 600, 500, 500, 300};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(depth(list[i]), depths[i]) << i;
  EXPECT_EQ(list[3]->color, 1);
  EXPECT_EQ(list[4]->color, 2);
  draw_faces(list, count, lights);

  std::vector<uint8_t> want = blank();
  // The same triangles painted far to near, the second of the tie last.
  const struct {
    int16_t x0, y0, size;
    uint8_t color;
  } layers[] = {
      {10, 10, 100, 9}, {180, 10, 90, 7}, {15, 15, 70, 6}, {200, 20, 60, 2}, {20, 20, 40, 3}};
  for (const auto& l : layers) {
    const triangle t = {{l.x0, static_cast<int16_t>(l.x0 + l.size), l.x0},
                        {l.y0, l.y0, static_cast<int16_t>(l.y0 + l.size)}};
    const std::vector<uint8_t> layer = flat_alone(t, l.color);
    for (size_t i = 0; i < want.size(); ++i)
      if (layer[i]) want[i] = layer[i];
  }
  EXPECT_EQ(frame, want);
}

TEST_F(FaceList, EachShadeGoesToItsOwnClipperAndFillerAndOthersAreSkipped) {
  const triangle xy = {{30, 250, 90}, {20, 60, 180}};
  polygon.color = 9;
  const std::vector<uint8_t> flat_fill = drawn_alone(xy, clip_fpoly, fill_fpoly);
  polygon.c[0] = 70;
  polygon.c[1] = 100;
  polygon.c[2] = 120;
  const std::vector<uint8_t> gouraud_fill = drawn_alone(xy, clip_gpoly, fill_gpoly);
  polygon.n[0] = {0, 0, 1024};
  polygon.n[1] = {1024, 0, 0};
  polygon.n[2] = {0, 1024, 0};
  polygon.source_color = 64;
  const std::vector<uint8_t> phong_fill =
      drawn_alone(xy, clip_ppoly, [this] { fill_ppoly(lights); });
  ASSERT_NE(flat_fill, gouraud_fill);
  ASSERT_NE(gouraud_fill, phong_fill);

  const struct {
    uint8_t shade;
    const std::vector<uint8_t>& want;
  } cases[] = {{1, flat_fill}, {2, gouraud_fill}, {3, phong_fill},
               {0, blank()},   {4, blank()},      {255, blank()}};
  for (const auto& c : cases) {
    std::fill(frame.begin(), frame.end(), 0);
    // The polygon record holds whatever the last face left there.
    std::memset(&polygon, 0x55, sizeof polygon);
    face_3d* f = face({30, 20, 500}, {250, 60, 500}, {90, 180, 500}, c.shade);
    draw_faces(&f, 1, lights);
    EXPECT_EQ(frame, c.want) << "shade " << int(c.shade);
  }
  face_3d* hidden = face({30, 20, 500}, {250, 60, 500}, {90, 180, 500}, 1);
  hidden->visible = 0;
  std::fill(frame.begin(), frame.end(), 0);
  draw_faces(&hidden, 1, lights);
  EXPECT_EQ(frame, blank());
}

TEST_F(FaceList, CornersAreClippedToTheWindowAndNarrowedTo16Bits) {
  const struct {
    const char* name;
    point_3d a, b, c;
    std::vector<uint8_t> want;
  } cases[] = {
      {"wholly outside", {400, 20, 1}, {500, 60, 1}, {450, 150, 1}, blank()},
      {"across the window's corner",
       {-60, -40, 1},
       {120, 30, 1},
       {40, 150, 1},
       flat_alone({{-60, 120, 40}, {-40, 30, 150}}, 9)},
      {"wrapping into the window",
       {65536 + 30, 20 - 65536, 1},
       {250 - 131072, 60, 1},
       {90, 180 + 65536, 1},
       flat_alone({{30, 250, 90}, {20, 60, 180}}, 9)},
  };
  for (const auto& c : cases) {
    std::fill(frame.begin(), frame.end(), 0);
    face_3d* f = face(c.a, c.b, c.c, 1, 9);
    draw_faces(&f, 1, lights);
    EXPECT_EQ(frame, c.want) << c.name;
  }
  EXPECT_NE(cases[1].want, blank());
}

TEST(DepthSort, MatchesAStableSortFarToNearForEveryListLengthAndSpreadOfDepths) {
  uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed;
  };
  // Depths spread over a few units (most faces tie), over what one byte
  // holds, within and just past what one counting pass takes, over what
  // two, three and four bytes hold, to both ends of the 32-bit range, and
  // all equal; with ties in every spread from the small set of depths drawn.
  const struct {
    const char* name;
    int32_t base;
    uint32_t spread;
  } depths[] = {
      {"few", -20, 40},
      {"one byte", 1000, 250},
      {"under 2^12, as the show's", 500, 3400},
      {"just past one counting pass", 500, 4096},
      {"two bytes", 500, 65535},
      {"three bytes", -70000, 140000},
      {"four bytes", -(1 << 30), 1u << 31},
      {"the whole range", INT32_MIN, UINT32_MAX},
      {"all equal", 2500, 0},
  };
  for (const auto& d : depths) {
    for (uint32_t count : {0u, 1u, 2u, 3u, 15u, 16u, 17u, 31u, 32u, 33u, 100u, 1017u, 3456u}) {
      std::vector<int32_t> drawn(40);
      for (int32_t& z : drawn) {
        const uint64_t r = (uint64_t{next()} << 32 | next()) % (uint64_t{d.spread} + 1);
        z = static_cast<int32_t>(static_cast<uint32_t>(d.base) + static_cast<uint32_t>(r));
      }
      drawn[0] = d.base;
      drawn[1] = static_cast<int32_t>(static_cast<uint32_t>(d.base) + d.spread);
      std::vector<face_3d> records(count);
      std::vector<face_3d*> list(count);
      for (uint32_t i = 0; i < count; ++i) {
        records[i].z = drawn[next() >> 16 & 31];
        if (i < 2) records[i].z = drawn[i];
        list[i] = &records[i];
      }
      std::vector<face_3d*> want = list;
      std::stable_sort(want.begin(), want.end(),
                       [](const face_3d* a, const face_3d* b) { return a->z > b->z; });
      std::vector<depth_entry> scratch(2 * count);
      depth_sort(list.data(), count, scratch.data());
      EXPECT_EQ(list, want) << d.name << ", " << count << " faces";
    }
  }
}

// A torus placed and lit as the show does it, for the per-object pipeline.
class ObjectPipeline : public ::testing::Test {
 protected:
  object_3d_type torus{};
  std::vector<uint8_t> frame = std::vector<uint8_t>(64000);
  const scoped_global<uint8_t*> drawing_into{tempscreen, frame.data()};
  camera_type camera{};
  light_type light = {0, 0, -2000, 0, 0, -2000, 0.0f, 1.0f};
  lights_type lights = {&light, 1};

  void SetUp() override {
    create_torus(&torus, 24, 24, 510.0f, 510.0f, 240.0f, 240.0f);
    torus.z = -400;
    torus.xang = 30;
    torus.yang = 20;
    camera.z = -2500;
    for (uint32_t i = 0; i < torus.num_polygons; ++i) torus.face[i]->shade = 9;
  }
  void TearDown() override { release_torus(&torus); }
  // The camera-space vertices as bytes, to compare whole arrays.
  std::vector<uint8_t> camera_vertices() const {
    const auto* bytes = reinterpret_cast<const uint8_t*>(torus.vertices_camera);
    return {bytes, bytes + torus.num_vertices * sizeof(point_3d)};
  }
  // The shade of every visible face, and how many are visible.
  std::pair<std::vector<uint8_t>, int> visible_shades() const {
    std::vector<uint8_t> shades;
    int visible = 0;
    for (uint32_t i = 0; i < torus.num_polygons; ++i)
      if (torus.face[i]->visible) {
        shades.push_back(torus.face[i]->shade);
        ++visible;
      }
    return {shades, visible};
  }
};

TEST_F(ObjectPipeline, AnInactiveObjectIsNeitherTransformedNorLit) {
  const std::vector<uint8_t> before = camera_vertices();
  for (uint8_t shading = 0; shading <= 4; ++shading) {
    rotate_and_setup_polygons(&torus, camera, lights, shading);
    EXPECT_EQ(camera_vertices(), before) << int(shading);
    EXPECT_EQ(visible_shades().second, 0) << int(shading);
    EXPECT_EQ(frame, std::vector<uint8_t>(64000)) << int(shading);
  }
}

TEST_F(ObjectPipeline, TheShadingArgumentChoosesTheLightingModel) {
  torus.active = 1;
  for (uint8_t shading : {1, 2, 3}) {
    rotate_and_setup_polygons(&torus, camera, lights, shading);
    const auto [shades, visible] = visible_shades();
    EXPECT_GT(visible, 400);
    EXPECT_EQ(shades, std::vector<uint8_t>(shades.size(), shading));
    EXPECT_EQ(frame, std::vector<uint8_t>(64000)) << "only the dot plotter draws here";
  }

  // 0 plots the vertices as dots and decides nothing about the faces;
  // any other value stops after the transforms.
  for (uint8_t shading : {0, 4}) {
    for (uint32_t i = 0; i < torus.num_polygons; ++i) {
      torus.face[i]->visible = 0;
      torus.face[i]->shade = 9;
    }
    std::memset(torus.vertices_camera, 0, torus.num_vertices * sizeof(point_3d));
    std::fill(frame.begin(), frame.end(), 0);
    rotate_and_setup_polygons(&torus, camera, lights, shading);
    EXPECT_EQ(visible_shades().second, 0) << int(shading);
    EXPECT_NE(camera_vertices(), std::vector<uint8_t>(torus.num_vertices * sizeof(point_3d)))
        << int(shading);
    EXPECT_EQ(frame != std::vector<uint8_t>(64000), shading == 0) << int(shading);
  }
}

}  // namespace
