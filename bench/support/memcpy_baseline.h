#pragma once
// The baseline every frame benchmark is measured beside: a plain copy of
// the 64000 bytes of a frame, run in the same process at the same time, so
// that a frame's ratio to it means the same on a quiet or a busy machine.
// Each benchmark program registers it first, with
// BENCHMARK(BM_Memcpy64000), so it runs before the frames.

#include <benchmark/benchmark.h>

void BM_Memcpy64000(benchmark::State& state);
