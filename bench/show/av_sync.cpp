// How far the window's sound is from its picture: the show's module played
// on the live clock through SDL's audio device (SDL_AUDIODRIVER picks it:
// `disk` writes each buffer as it is handed over, `dummy` drops it), each
// buffer the device asks for stamped with the clock's time and matched
// against the module rendered on the virtual clock, which places every
// frame at its refresh exactly. A buffer's offset is the time it is handed
// to the device less the time its first frame belongs to in the picture:
// positive, the sound comes late. The device's own queue behind the buffer
// (nothing with these drivers) is not seen.
//
//     SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null av_sync [seconds]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "framework/demo.h"
#include "framework/host.h"
#include "framework/pcclock.h"
#include "framework/soundkit.h"
#include "framework/soundkit_mix.h"
#include "host/window/audio_sdl.h"

namespace {

const std::string module_path = std::string(KELVAR_SOURCE_DIR) + "/data/SCEESIK.XM";

struct handed_buffer {
  uint64_t dot;
  std::vector<int16_t> samples;
};

std::mutex handed_lock;
std::vector<handed_buffer> handed;
host_audio::render_fn kit_render = nullptr;

void stamped_render(int16_t* out, int frames) {
  const uint64_t dot = pc_now();
  kit_render(out, frames);
  std::lock_guard<std::mutex> g(handed_lock);
  handed.push_back({dot, std::vector<int16_t>(out, out + 2 * frames)});
}

bool stamped_open(int index, host_audio::render_fn render) {
  kit_render = render;
  return sdl_audio.open(index, stamped_render);
}

const host_audio stamped_audio = {sdl_audio.available, sdl_audio.count, sdl_audio.name,
                                  stamped_open, sdl_audio.close};

std::vector<int16_t> reference;
void keep(const int16_t* samples, int frames) {
  reference.insert(reference.end(), samples, samples + 2 * frames);
}

// The module's frames of the first `ticks` refreshes, on the virtual clock.
void render_reference(uint64_t ticks) {
  pc_clock_start(true);
  MIDASstartup();
  MIDASdetectSoundCard();
  MIDASinit();
  SetGRP();
  SetSync(pc_refresh_millihertz);
  LoadMOD(module_path.c_str());
  host_plug({.sound = keep});
  PlayMOD();
  pc_wait_until(ticks * pc_dots_per_refresh);
  StopMOD();
  UnLoadMOD();
  MIDASclose();
  UnSetGRP();
  host_plug({});
}

// The reference frame in [from, to] the buffer's first frames match best.
size_t best_match(const std::vector<int16_t>& b, size_t from, size_t to) {
  const size_t n = std::min<size_t>(512, b.size() / 2);
  size_t best = from;
  uint64_t best_diff = UINT64_MAX;
  for (size_t r = from; r <= to && (r + n) * 2 <= reference.size(); ++r) {
    uint64_t d = 0;
    for (size_t i = 0; i < 2 * n && d < best_diff; ++i)
      d += static_cast<uint64_t>(std::abs(b[i] - reference[2 * r + i]));
    if (d < best_diff) best_diff = d, best = r;
  }
  return best;
}

double dots_to_ms(double dots) { return dots * 1000.0 / pc_dot_clock_hz; }

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  const uint64_t ticks = static_cast<uint64_t>(seconds * pc_refresh_millihertz / 1000);
  render_reference(ticks + 140);

  pc_clock_start(false);
  host_plug({.audio = &stamped_audio});
  if (!MIDASstartup() || !MIDASdetectSoundCard() || !MIDASinit()) {
    std::fputs("av_sync: no audio device\n", stderr);
    return 2;
  }
  SetGRP();
  SetSync(pc_refresh_millihertz);
  LoadMOD(module_path.c_str());
  WaitFrame();
  size_t before_play = 0;
  {
    std::lock_guard<std::mutex> g(handed_lock);
    before_play = handed.size();
  }
  const uint64_t play_dot = pc_tick_index() * pc_dots_per_refresh;
  PlayMOD();
  for (uint64_t i = 0; i < ticks; ++i) WaitFrame();
  StopMOD();
  UnLoadMOD();
  MIDASclose();
  UnSetGRP();

  // A buffer handed over while PlayMOD ran may hold silence or music: the
  // buffers from the one after it on are matched.
  std::vector<double> offsets;
  size_t expect = 0;
  bool first = true;
  for (size_t k = before_play + 1; k < handed.size(); ++k) {
    const handed_buffer& b = handed[k];
    const size_t frames = b.samples.size() / 2;
    const size_t r = first ? best_match(b.samples, 0, 48000)
                           : best_match(b.samples, expect > 960 ? expect - 960 : 0, expect + 960);
    const double picture_dot = static_cast<double>(play_dot) +
                               static_cast<double>(r) * pc_dot_clock_hz / soundkit_mix::sample_rate;
    offsets.push_back(dots_to_ms(static_cast<double>(b.dot) - picture_dot));
    if (first) std::printf("first buffer: frame %zu, %.2f ms\n", r, offsets.back());
    first = false;
    expect = r + frames;
  }
  if (offsets.size() < 2) return 2;
  // The drivers without hardware pace themselves with whole-millisecond
  // sleeps, so their sound drifts from the clock; a sound card's does not.
  const handed_buffer& a = handed[before_play + 1];
  const double took_ms = dots_to_ms(static_cast<double>(handed.back().dot - a.dot));
  const double frames = static_cast<double>(a.samples.size() / 2) *
                        static_cast<double>(handed.size() - before_play - 2);
  std::printf("the driver's pace: %.4f times the sample rate (%.2f ms of drift a second)\n",
              frames * 1000.0 / took_ms / soundkit_mix::sample_rate,
              (frames * 1000.0 / soundkit_mix::sample_rate - took_ms) / took_ms * 1000.0);
  std::vector<double> sorted = offsets;
  std::sort(sorted.begin(), sorted.end());
  std::printf(
      "%zu buffers of %zu frames over %.1f s, offset ms min / median / max: "
      "%.2f / %.2f / %.2f; last %.2f\n",
      offsets.size(), handed.back().samples.size() / 2, seconds, sorted.front(),
      sorted[sorted.size() / 2], sorted.back(), offsets.back());
  return 0;
}
