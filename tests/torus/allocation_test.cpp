// Replaces the global operator new so that allocations can be counted and
// made to fail on demand.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "framework/demo.h"
#include "tests/torus/release_scene.h"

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

// What a set-up whose allocation number fail_at fails prints, in a child
// that must end with status 0.
std::string output_of_failing_setup(long fail_at)
{
    const std::string path = std::string(KELVAR_BINARY_DIR) + "/torus_setup_oom_" + std::to_string(fail_at) + ".txt";
    EXPECT_EXIT(
        {
            if (!std::freopen(path.c_str(), "w", stdout))
                std::abort();
#if defined(__SANITIZE_ADDRESS__)
            // The program ends on purpose with its blocks still held.
            __lsan_disable();
#endif
            allocations = 0;
            fail_from = fail_at;
            orbix_setup();
            std::abort();
        },
        ::testing::ExitedWithCode(0), "")
        << "failing allocation " << fail_at;
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    std::remove(path.c_str());
    return out.str();
}

TEST(TorusSetUpAllocation, RunningOutOfMemoryEndsTheProgramWithTheEnginesLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    allocations = 0;
    orbix_setup();
    const long total = allocations;
    release_scene();
    // The off-screen buffer and the palette copy, three tori of 8 arrays
    // and 1152 faces with 3 projected points each, the face list and the
    // sort's scratch.
    ASSERT_EQ(total, 2 + 3 * (8 + 1152 * 4) + 2);

    // The part's own four blocks, and one inside the first torus.
    for (long fail_at : {0L, 1L, 2L, total - 2, total - 1})
        EXPECT_EQ(output_of_failing_setup(fail_at), "Not enough memory for the 3D objects.\r\n")
            << "failing allocation " << fail_at;
}

TEST(TorusFrameAllocation, NoFrameOfThePartAllocates)
{
    run_unpaced = true;
    orbix_setup();
    allocations = 0;
    for (uint32_t a = 1; a <= orbix_frames; ++a) {
        orbix_step(a);
        orbix_draw();
        orbix_present();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(object_e3d[1].active, 1) << "both tori were drawn";
    release_scene();
    run_unpaced = false;
}

} // namespace
