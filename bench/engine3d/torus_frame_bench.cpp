// One torus frame as the show draws it, beside a 64000-byte memset measured
// in the same run; the Phong fill per pixel; and building one torus.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "3dobject.h"
#include "allocation_counter.h"
#include "clip.h"
#include "engine3d.h"
#include "lighting.h"
#include "palette_scale.h"
#include "polygon.h"
#include "release_torus.h"
#include "screen.h"

namespace {

// The torus part's scene with one active 24x24 torus, its face list and
// both frame buffers.
struct torus_scene {
    object_3d_type torus{};
    std::vector<face_3d*> faces;
    std::vector<uint8_t> offscreen = std::vector<uint8_t>(64000);
    std::vector<uint8_t> display = std::vector<uint8_t>(64000);
    camera_type camera{};
    light_type light = {0, 0, -2000, 0, 0, -2000, 0.0f, 1.0f};
    uint32_t frame = 0;

    torus_scene()
    {
        palette_scale = 63;
        create_torus(&torus, 24, 24, 510.0f, 510.0f, 240.0f, 240.0f);
        torus.z = -400;
        torus.active = 1;
        for (uint32_t i = 0; i < torus.num_polygons; ++i)
            torus.face[i]->source_color = static_cast<uint8_t>((palette_scale + 1) * (i % 2 == 0));
        faces.resize(torus.num_polygons);
        camera.z = -2500;
        tempscreen = offscreen.data();
        screen = display.data();
    }
    ~torus_scene()
    {
        release_torus(&torus);
        tempscreen = nullptr;
        screen = nullptr;
    }
    lights_type lights() { return {&light, 1}; }
};

int far_to_near(const void* aa, const void* bb)
{
    const face_3d* a = *static_cast<face_3d* const*>(aa);
    const face_3d* b = *static_cast<face_3d* const*>(bb);
    return a->z > b->z ? -1 : a->z < b->z ? 1 : 0;
}

// A frame of the breathing stretch of the script: reshape and turn the
// torus, clear, transform, light, gather, sort, clip and fill, present.
void draw_torus_frame(torus_scene& s)
{
    ++s.frame;
    const double r1a = 510.0 - 200.0 * std::sin(s.frame * 0.25);
    modify_torus(&s.torus, 24, 24, static_cast<float>(r1a), 510.0f, 240.0f, 240.0f);
    s.torus.xang = static_cast<int16_t>(s.torus.xang + 5);
    s.torus.yang = static_cast<int16_t>(s.torus.yang + 3);

    std::memset(tempscreen, 0, 64000);
    object_local_to_world(&s.torus);
    object_normal_to_world(&s.torus);
    object_world_to_camera(&s.torus, s.camera);
    object_draw_poly_light2(&s.torus, s.camera, s.lights());

    uint32_t count = 0;
    for (uint32_t i = 0; i < s.torus.num_polygons; ++i)
        if (s.torus.face[i]->visible)
            s.faces[count++] = s.torus.face[i];
    for (uint32_t i = 0; i < count; ++i) {
        face_3d& f = *s.faces[i];
        f.z = (f.vertices_project[0]->z + f.vertices_project[1]->z + f.vertices_project[2]->z) / 3;
    }
    std::qsort(s.faces.data(), count, sizeof(face_3d*), far_to_near);

    for (uint32_t i = 0; i < count; ++i) {
        const face_3d& f = *s.faces[i];
        for (int k = 0; k < 3; ++k) {
            polygon.x[k] = static_cast<int16_t>(f.vertices_project[k]->x);
            polygon.y[k] = static_cast<int16_t>(f.vertices_project[k]->y);
            polygon.c[k] = f.vertex_color[k];
        }
        polygon.vertices = 3;
        clip_gpoly();
        if (polygon.vertices)
            fill_gpoly();
    }
    std::memcpy(screen, tempscreen, 64000);
}

void BM_Memset64000(benchmark::State& state)
{
    std::vector<uint8_t> buffer(64000);
    for (auto _ : state) {
        std::memset(buffer.data(), 0, buffer.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memset64000)->Unit(benchmark::kMicrosecond);

void BM_TorusFrame(benchmark::State& state)
{
    torus_scene scene;
    draw_torus_frame(scene);
    const long before = allocation_count();
    for (auto _ : state) {
        draw_torus_frame(scene);
        benchmark::ClobberMemory();
    }
    const long allocations = allocation_count() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / state.iterations();
    state.counters["malloc_counted"] = counts_malloc();
    // Share of the 1% budget of a 70 Hz refresh period (142.9 us).
    state.counters["pct_of_70Hz"] = benchmark::Counter(
        state.iterations() * (1.0 / 70.0) / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TorusFrame)->Unit(benchmark::kMicrosecond);

// A 256 x 160 outline with different normals at its corners, filled with
// the Phong and, for comparison, the Gouraud fill.
size_t load_test_quad()
{
    const int16_t xy[4][2] = {{20, 10}, {276, 25}, {260, 170}, {30, 150}};
    const vector_3d n[4] = {{0, 0, 1024}, {1024, 0, 0}, {0, 1024, 0}, {-600, -600, 600}};
    for (int i = 0; i < 4; ++i) {
        polygon.x[i] = xy[i][0];
        polygon.y[i] = xy[i][1];
        polygon.n[i] = n[i];
        polygon.c[i] = static_cast<uint8_t>(10 + 40 * i);
    }
    polygon.vertices = 4;
    polygon.source_color = 64;
    polygon.color = 1;
    std::memset(tempscreen, 0, 64000);
    fill_fpoly();
    size_t pixels = 0;
    for (size_t i = 0; i < 64000; ++i)
        pixels += tempscreen[i] != 0;
    return pixels;
}

void fill_benchmark(benchmark::State& state, bool phong)
{
    std::vector<uint8_t> buffer(64000);
    tempscreen = buffer.data();
    palette_scale = 63;
    light_type light = {0, 0, 0, 300, -500, 2000, 0.0f, 1.0f};
    const size_t pixels = load_test_quad();
    for (auto _ : state) {
        if (phong)
            fill_ppoly({&light, 1});
        else
            fill_gpoly();
        benchmark::ClobberMemory();
    }
    tempscreen = nullptr;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pixels));
    state.counters["ns_per_pixel"] = benchmark::Counter(
        static_cast<double>(state.iterations() * pixels) * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["pixels"] = static_cast<double>(pixels);
}

void BM_PhongFillPerPixel(benchmark::State& state) { fill_benchmark(state, true); }
void BM_GouraudFillPerPixel(benchmark::State& state) { fill_benchmark(state, false); }
BENCHMARK(BM_PhongFillPerPixel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GouraudFillPerPixel)->Unit(benchmark::kMicrosecond);

void BM_CreateTorus(benchmark::State& state)
{
    for (auto _ : state) {
        object_3d_type torus{};
        create_torus(&torus, 24, 24, 510.0f, 510.0f, 240.0f, 240.0f);
        point_3d* normals = torus.vertices_normal_local;
        benchmark::DoNotOptimize(normals);
        state.PauseTiming();
        release_torus(&torus);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateTorus)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// Prints the frame's cost against the memset measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> microseconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.aggregate_name.empty())
                microseconds[run.benchmark_name()] = run.GetAdjustedRealTime()
                    / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto frame = reporter.microseconds.find("BM_TorusFrame");
    const auto memset = reporter.microseconds.find("BM_Memset64000");
    if (frame != reporter.microseconds.end() && memset != reporter.microseconds.end()) {
        std::printf("torus frame %.2f us = %.1f x a 64000-byte memset (%.3f us); "
                    "%.1f%% of the 1%% budget of a 70 Hz refresh (142.9 us)\n",
                    frame->second, frame->second / memset->second, memset->second,
                    100.0 * frame->second / 142.857);
    }
    benchmark::Shutdown();
    return 0;
}
