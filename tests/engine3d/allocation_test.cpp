// Replaces the global operator new so that allocations can be counted and
// made to fail on demand.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "3dobject.h"
#include "clip.h"
#include "engine3d.h"
#include "lighting.h"
#include "palette_scale.h"
#include "polygon.h"
#include "release_torus.h"
#include "screen.h"

// The replacements below pair operator new with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
long allocations = 0;
// Allocation number at which operator new starts to fail; -1: never.
long fail_from = -1;

void* allocate(std::size_t size)
{
    if (fail_from >= 0 && allocations >= fail_from)
        return nullptr;
    ++allocations;
    return std::malloc(size ? size : 1);
}
} // namespace

void* operator new(std::size_t size)
{
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(TorusAllocation, RunningOutOfMemoryEndsTheProgramWithOneLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The first block, a face record in the middle, and the last block.
    for (long fail_at : {0L, 500L, 4615L}) {
        const std::string path = std::string(KELVAR_BINARY_DIR) + "/torus_oom_" + std::to_string(fail_at) + ".txt";
        EXPECT_EXIT(
            {
                if (!std::freopen(path.c_str(), "w", stdout))
                    std::abort();
#if defined(__SANITIZE_ADDRESS__)
                // The program ends on purpose with its blocks still held.
                __lsan_disable();
#endif
                object_3d_type torus{};
                allocations = 0;
                fail_from = fail_at;
                create_torus(&torus, 24, 24, 510.0f, 510.0f, 240.0f, 240.0f);
                std::abort();
            },
            ::testing::ExitedWithCode(0), "")
            << "failing allocation " << fail_at;
        std::ifstream out(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(out, line);)
            lines.push_back(line);
        EXPECT_EQ(lines.size(), 1u) << "failing allocation " << fail_at;
        std::remove(path.c_str());
    }
}

TEST(TorusAllocation, CreateTorusMakesEveryBlockItOwns)
{
    object_3d_type torus{};
    allocations = 0;
    create_torus(&torus, 24, 24, 510.0f, 510.0f, 240.0f, 240.0f);
    // Seven point arrays, the face pointer array, and per face one record and
    // three projection points.
    EXPECT_EQ(allocations, 8 + 1152 * 4);
    release_torus(&torus);
}

// The engine and rasteriser side of one torus frame: transforms, lighting,
// clipping and filling every visible face.
TEST(FrameAllocation, NoAllocationInsideAFrame)
{
    object_3d_type torus{};
    create_torus(&torus, 24, 24, 510.0f, 510.0f, 240.0f, 240.0f);
    torus.z = -400;
    torus.active = 1;
    for (uint32_t i = 0; i < torus.num_polygons; ++i)
        torus.face[i]->source_color = i % 2 ? 0 : 64;
    std::vector<uint8_t> buffer(64000);
    uint8_t* const saved = tempscreen;
    tempscreen = buffer.data();
    palette_scale = 63;
    camera_type camera{};
    camera.z = -2500;
    light_type light = {0, 0, -2000, 0, 0, -2000, 0.0f, 1.0f};
    const lights_type lights = {&light, 1};

    allocations = 0;
    long drawn = 0;
    for (int frame = 0; frame < 20; ++frame) {
        torus.xang = static_cast<int16_t>(torus.xang + 5);
        torus.yang = static_cast<int16_t>(torus.yang + 3);
        modify_torus(&torus, 24, 24, 510.0f - frame * 10.0f, 510.0f, 240.0f, 240.0f);
        object_local_to_world(&torus);
        object_normal_to_world(&torus);
        object_world_to_camera(&torus, camera);
        object_draw_poly_light2(&torus, camera, lights);
        for (uint32_t i = 0; i < torus.num_polygons; ++i) {
            const face_3d& f = *torus.face[i];
            if (!f.visible)
                continue;
            for (int k = 0; k < 3; ++k) {
                polygon.x[k] = static_cast<int16_t>(f.vertices_project[k]->x);
                polygon.y[k] = static_cast<int16_t>(f.vertices_project[k]->y);
                polygon.c[k] = f.vertex_color[k];
            }
            polygon.vertices = 3;
            clip_gpoly();
            if (polygon.vertices) {
                fill_gpoly();
                ++drawn;
            }
        }
    }
    tempscreen = saved;
    release_torus(&torus);
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(drawn, 20 * 400);
}

} // namespace
