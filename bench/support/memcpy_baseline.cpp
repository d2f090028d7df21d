#include "bench/support/memcpy_baseline.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/vga.h"

void BM_Memcpy64000(benchmark::State& state) {
  std::vector<uint8_t> from(vga_bytes, 1), to(vga_bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), vga_bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
