// Whole torus frames, drawn by the part's own set-up, script and frame
// code, against hashes recorded from the straightforward implementation:
// any change to a vertex, a lighting colour, the depth order or a pixel
// shows up here, so the engine, the rasteriser and the part can be made
// faster without changing a bit.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "engine3d/engine3d.h"
#include "framework/demo.h"
#include "tests/support/scoped_global.h"
#include "tests/torus/release_scene.h"

namespace {

struct fnv1a {
  uint64_t h = 14695981039346656037ull;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  void value(int32_t v) { bytes(&v, sizeof v); }
  void point(point_3d p) {
    value(p.x);
    value(p.y);
    value(p.z);
  }
};

struct frame_hashes {
  uint64_t geometry, pixels;
};

// Everything the transforms and the lighting leave in the active objects,
// and the sorted face list.
uint64_t geometry_hash() {
  fnv1a h;
  for (int k = 0; k < numobj; ++k) {
    const object_3d_type& o = object_e3d[k];
    if (!o.active) continue;
    for (point_3d* a :
         {o.vertices_local, o.vertices_world, o.vertices_camera, o.vertices_normal_world})
      h.bytes(a, o.num_vertices * sizeof(point_3d));
    h.bytes(o.faces_normal_world, o.num_polygons * sizeof(point_3d));
    for (uint32_t i = 0; i < o.num_polygons; ++i) {
      const face_3d& f = *o.face[i];
      const uint8_t flags[] = {f.visible, f.shade, f.vertex_color[0], f.vertex_color[1],
                               f.vertex_color[2]};
      h.bytes(flags, sizeof flags);
      // A face turned away keeps stale projections; only drawn ones count.
      if (f.visible)
        for (int k = 0; k < 3; ++k) h.point(*f.vertices_project[k]);
    }
  }
  h.value(q1);
  h.value(q2);
  h.value(q3);
  for (uint32_t i = 0; i < numpolys; ++i) {
    const face_3d& f = *faces[i];
    h.value(f.z);
    h.point(*f.vertices_project[0]);
  }
  return h.h;
}

// Frames of the script (spinning, breathing ring, breathing tube, still,
// the small torus flying in until it fills and overflows the window), then
// the small torus pushed on until its near side is behind the camera, then
// a turned camera: the last two put the clipper and the view-range test
// through cases the script never reaches.
const std::map<uint32_t, frame_hashes> expected = {
    {1, {0xfe87f7c6186ee07a, 0xd524234e46b9343b}},
    {2, {0xdd9f0598194ea804, 0xf722fd16a2c3c7f}},
    {50, {0x2f2d979448868c0, 0xa2b3191776526a80}},
    {99, {0xea231f94e61e4776, 0x6cfbda9455ecef63}},
    {100, {0x1088bfa76efc501a, 0xf14726ab51c957a8}},
    {101, {0xdf1ede6b16fb0ec0, 0x1ae11da8a5a255f4}},
    {150, {0xaf55dc222fedcede, 0x35188a65dc7df52b}},
    {200, {0x1bbd8ed7c846ad70, 0x395c3ea20408b39}},
    {299, {0xdf0bff117f023f69, 0x9e7d654ae2f113b3}},
    {300, {0x406816a616b34ae1, 0x929b8fb957fca2e8}},
    {301, {0xab47f74083b41bf9, 0x5063a7eb382609e2}},
    {400, {0xe598ec572ca09297, 0x917121d8be61a726}},
    {499, {0x20b9f4b8fcf0e725, 0xab933ca72306e498}},
    {500, {0xe034f29a9ec92d0e, 0xb5e4363c5a9e0db}},
    {539, {0x3d89f743705f218d, 0xedda3b80c9a3f02c}},
    {540, {0x3d89f743705f218d, 0xedda3b80c9a3f02c}},
    {600, {0xead5d8b38a077aea, 0xe33b3060ca28e0a3}},
    {601, {0x5f6a6cd88a79ef68, 0xf621e20c9677b0d}},
    {620, {0xd4827007b22777bd, 0x45675bb9ad8adf1f}},
    {630, {0xf69826a91b24e7ba, 0x823c9ce74cf946c7}},
    {640, {0xb9b9939530186a52, 0x156ee923ac2c7bc8}},
    {645, {0x94247860fb43b0c1, 0x8cf23e0b0793df25}},
    {647, {0xfc8871dfa6f1f2f2, 0xe27af3afda01d34a}},
    {648, {0x378977e0264ead89, 0x2b6f92540851a08d}},
    {650, {0x684800f82db34dea, 0x14bb44b3553441e1}},
    {653, {0xf6a9c2c1a7360dc2, 0xf1a6fd9e5f320d2f}},
    {654, {0x9249dd41f4ea4475, 0x3f45a06781a96843}},
    {656, {0xf0b48c4bf132c5d7, 0xc6a786eadea437a6}},
};

TEST(TorusFrames, GeometryAndPixelsMatchTheRecordedFrames) {
  const scoped_global<bool> unpaced{run_unpaced, true};
  orbix_setup();
  for (uint32_t a = 1; a <= 656; ++a) {
    orbix_step(a);
    if (a >= 648 && a <= 653)
      object_e3d[1].z -= 50;
    else if (a >= 654)
      camera = {0, 0, -2500, 0, 0, 0, 12.5f, -20.0f + 7.0f * static_cast<float>(a - 654), 7.0f};
    orbix_draw();
    orbix_present();
    ASSERT_EQ(std::memcmp(screen, tempscreen, 64000), 0) << "frame " << a;
    const auto want = expected.find(a);
    if (want == expected.end()) continue;
    fnv1a pixels;
    pixels.bytes(tempscreen, 64000);
    const frame_hashes got = {geometry_hash(), pixels.h};
    const bool same = got.geometry == want->second.geometry && got.pixels == want->second.pixels;
    EXPECT_TRUE(same) << "frame " << a << " got {" << a << ", {0x" << std::hex << got.geometry
                      << ", 0x" << got.pixels << "}},";
  }
  release_scene();
}

}  // namespace
