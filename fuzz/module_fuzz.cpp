// The music module through the sound kit, as the show uses it under virtual
// time: whatever libopenmpt accepts is loaded from a file, played for a few
// refreshes rendered in step with the clock, stopped and freed. Each
// refresh must hand the sink its share of the second's samples.

#include <cstdint>
#include <cstdlib>

#include "framework/host.h"
#include "framework/pcclock.h"
#include "framework/soundkit.h"
#include "framework/soundkit_mix.h"
#include "fuzz/memory_file.h"

namespace {

constexpr uint64_t ticks_played = 3;

uint64_t frames_heard = 0;
// Where the samples heard end up, so that the reads are not left out.
volatile int32_t heard_sum;

void hear(const int16_t* samples, int frames) {
  // Touches every sample so that a short buffer is caught.
  int32_t sum = 0;
  for (int i = 0; i < frames * soundkit_mix::channels; ++i) sum += samples[i];
  heard_sum = sum;
  frames_heard += static_cast<uint64_t>(frames);
}

uint64_t frames_until(uint64_t tick) {
  return tick * pc_dots_per_refresh * soundkit_mix::sample_rate / pc_dot_clock_hz;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pc_clock_start(true);
  if (!MIDASstartup() || !MIDASdetectSoundCard() || !MIDASinit() ||
      !MIDASsetTimerCallbacks(pc_refresh_millihertz, 1, nullptr, nullptr, nullptr))
    std::abort();
  host_plug({.sound = hear});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = memory_file_holding(data, size);
  const MIDASmodule module = MIDASloadModule(name.c_str());
  if (!module) return 0;
  if (!MIDASplayModule(module, 0)) std::abort();
  const uint64_t first = pc_tick_index();
  frames_heard = 0;
  pc_wait_until((first + ticks_played) * pc_dots_per_refresh);
  if (frames_heard != frames_until(first + ticks_played) - frames_until(first)) std::abort();
  if (!MIDASstopModule(module) || !MIDASfreeModule(module)) std::abort();
  return 0;
}
