// Whole torus frames, drawn as the show draws them, against hashes recorded
// from the straightforward implementation: any change to a vertex, a
// lighting colour, a clipped outline or a pixel shows up here, so the
// engine and the rasteriser can be made faster without changing a bit.
// The face order of equal depths is whatever the C library's qsort leaves;
// the values were recorded with glibc's.
#include <gtest/gtest.h>

#include <map>

#include "torus_show.h"

namespace {

struct fnv1a {
    uint64_t h = 14695981039346656037ull;
    void bytes(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    }
    void value(int32_t v) { bytes(&v, sizeof v); }
    void point(point_3d p)
    {
        value(p.x);
        value(p.y);
        value(p.z);
    }
};

struct frame_hashes {
    uint64_t geometry, clipped, pixels;
};

// Everything the transforms and the lighting leave in the objects, and the
// sorted face list.
uint64_t geometry_hash(const torus_show& s, uint32_t count)
{
    fnv1a h;
    for (const object_3d_type& o : s.object_e3d) {
        if (!o.active)
            continue;
        for (point_3d* a : {o.vertices_local, o.vertices_world, o.vertices_camera, o.vertices_normal_world})
            h.bytes(a, o.num_vertices * sizeof(point_3d));
        h.bytes(o.faces_normal_world, o.num_polygons * sizeof(point_3d));
        for (uint32_t i = 0; i < o.num_polygons; ++i) {
            const face_3d& f = *o.face[i];
            const uint8_t flags[] = {f.visible, f.shade, f.vertex_color[0], f.vertex_color[1], f.vertex_color[2]};
            h.bytes(flags, sizeof flags);
            // A face turned away keeps stale projections; only drawn ones count.
            if (f.visible)
                for (int k = 0; k < 3; ++k)
                    h.point(*f.vertices_project[k]);
        }
    }
    h.value(q1);
    h.value(q2);
    h.value(q3);
    for (uint32_t i = 0; i < count; ++i) {
        const face_3d& f = *s.faces[i];
        h.value(f.z);
        h.point(*f.vertices_project[0]);
    }
    return h.h;
}

uint32_t visible_faces(const torus_show& s)
{
    uint32_t count = 0;
    for (const object_3d_type& o : s.object_e3d)
        if (o.active)
            for (uint32_t i = 0; i < o.num_polygons; ++i)
                count += o.face[i]->visible != 0;
    return count;
}

frame_hashes draw_and_hash(torus_show& s)
{
    fnv1a clipped;
    draw_frame(s, [&clipped] {
        const int n = polygon.vertices;
        clipped.bytes(&polygon.vertices, 1);
        clipped.bytes(polygon.x, n * sizeof(int16_t));
        clipped.bytes(polygon.y, n * sizeof(int16_t));
        clipped.bytes(polygon.c, n);
    });
    fnv1a pixels;
    pixels.bytes(tempscreen, 64000);
    EXPECT_EQ(std::memcmp(screen, tempscreen, 64000), 0);
    return {geometry_hash(s, visible_faces(s)), clipped.h, pixels.h};
}

// Frames of the script (spinning, breathing ring, breathing tube, still,
// the small torus flying in until it fills and overflows the window), then
// the small torus pushed on until its near side is behind the camera, then
// a turned camera.
const std::map<uint32_t, frame_hashes> expected = {
    {1, {0xfe87f7c6186ee07a, 0x416ec855f39f538a, 0xd524234e46b9343b}},
    {2, {0xdd9f0598194ea804, 0xbc8579ce1e8b0631, 0xf722fd16a2c3c7f}},
    {50, {0x2f2d979448868c0, 0x483dd1797bfd5fe5, 0xa2b3191776526a80}},
    {99, {0xea231f94e61e4776, 0xbab04a9d72fd5b90, 0x6cfbda9455ecef63}},
    {100, {0x1088bfa76efc501a, 0x8899fda08363fa71, 0xf14726ab51c957a8}},
    {101, {0xdf1ede6b16fb0ec0, 0x251b67f297032e7c, 0x1ae11da8a5a255f4}},
    {150, {0xaf55dc222fedcede, 0x7922a95b641b7fa, 0x35188a65dc7df52b}},
    {200, {0x1bbd8ed7c846ad70, 0xf36d5d278507885d, 0x395c3ea20408b39}},
    {299, {0xdf0bff117f023f69, 0x133c4231522a4bd8, 0x9e7d654ae2f113b3}},
    {300, {0x406816a616b34ae1, 0xf0af117becc9ec40, 0x929b8fb957fca2e8}},
    {301, {0xab47f74083b41bf9, 0x1fd0da4bd196e2a9, 0x5063a7eb382609e2}},
    {400, {0xe598ec572ca09297, 0xabc710efb0bcafec, 0x917121d8be61a726}},
    {499, {0x20b9f4b8fcf0e725, 0xda153952cf5f4bd5, 0xab933ca72306e498}},
    {500, {0xe034f29a9ec92d0e, 0xf7edac892f34b1a1, 0xb5e4363c5a9e0db}},
    {539, {0x3d89f743705f218d, 0xca7036c1cc9bc3e1, 0xedda3b80c9a3f02c}},
    {540, {0x3d89f743705f218d, 0xca7036c1cc9bc3e1, 0xedda3b80c9a3f02c}},
    {600, {0xead5d8b38a077aea, 0xfb073a578d6a0e51, 0xe33b3060ca28e0a3}},
    {601, {0x5f6a6cd88a79ef68, 0x17c47b4846bdcaf0, 0xf621e20c9677b0d}},
    {620, {0xd4827007b22777bd, 0x85fc4941b23c1e4c, 0x45675bb9ad8adf1f}},
    {630, {0xf69826a91b24e7ba, 0xc346dca0887f956c, 0x823c9ce74cf946c7}},
    {640, {0xb9b9939530186a52, 0x810ede2df719da46, 0x156ee923ac2c7bc8}},
    {645, {0x94247860fb43b0c1, 0x276e95a3d01fd0c3, 0x8cf23e0b0793df25}},
    {647, {0xfc8871dfa6f1f2f2, 0x2d9aa4795d768bd8, 0xe27af3afda01d34a}},
    {648, {0x378977e0264ead89, 0xd1508b6238658177, 0x2b6f92540851a08d}},
    {650, {0x684800f82db34dea, 0x22e3b64a4df34a37, 0x14bb44b3553441e1}},
    {653, {0xf6a9c2c1a7360dc2, 0x59dbdf5ab3091688, 0xf1a6fd9e5f320d2f}},
    {654, {0x9249dd41f4ea4475, 0x94e7e2a3f813a906, 0x3f45a06781a96843}},
    {656, {0xf0b48c4bf132c5d7, 0x30de277239eaf107, 0xc6a786eadea437a6}},
};

TEST(TorusFrames, EveryStageMatchesTheRecordedFrames)
{
    torus_show s;
    for (uint32_t a = 1; a <= 656; ++a) {
        if (a <= 647)
            script_step(s, a);
        else if (a <= 653)
            s.object_e3d[1].z -= 50;
        else
            s.camera = {0, 0, -2500, 0, 0, 0, 12.5f, -20.0f + 7.0f * static_cast<float>(a - 654), 7.0f};
        const frame_hashes got = draw_and_hash(s);
        const auto want = expected.find(a);
        if (want == expected.end())
            continue;
        const bool same = got.geometry == want->second.geometry && got.clipped == want->second.clipped
            && got.pixels == want->second.pixels;
        EXPECT_TRUE(same) << "frame " << a << " got {" << a << ", {0x" << std::hex << got.geometry << ", 0x"
                          << got.clipped << ", 0x" << got.pixels << "}},";
    }
}

} // namespace
