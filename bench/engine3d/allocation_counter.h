// Counts heap allocations made by the benchmark process, so that a frame
// can be shown to allocate nothing.
#pragma once

long allocation_count();
// Whether malloc itself is counted (not under the sanitizers, which own it).
bool counts_malloc();
