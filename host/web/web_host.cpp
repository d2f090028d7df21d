#include "host/web/web_host.h"

#include <emscripten.h>

#include <string>

#include "framework/host.h"
#include "framework/keyboard.h"
#include "framework/pcclock.h"
#include "framework/quit.h"
#include "framework/scanout.h"
#include "framework/soundkit.h"
#include "framework/soundkit_mix.h"
#include "framework/vga.h"
#include "host/web/page.h"
#include "host/web/show_trace.h"

namespace {

web_options options;
uint64_t first_tick = 0;
// The page's clock at the start of the first refresh: when the show first
// waits for the display, once its set-up (the music's load, a part's seek)
// is done, so that the first refresh's picture and music reach the page a
// whole lead ahead of their time however long the set-up took.
double start_ms = 0.0;
bool started = false;
uint8_t pixels[vga_bytes];
uint8_t palette[768];

// A run that is not paced still gives the page its turn now and then, so
// that it can draw and answer while the show runs.
constexpr uint64_t fast_ticks_per_turn = 35;

// The page clock's time of the end of refresh `refreshes` after the start.
double refresh_ms(uint64_t refreshes) {
  return start_ms + static_cast<double>(refreshes * pc_dots_per_refresh) * 1000.0 /
                        static_cast<double>(pc_dot_clock_hz);
}

// Sample frames of the first `ticks` refreshes, as the sound kit counts them.
uint64_t frames_until(uint64_t ticks) {
  return ticks * pc_dots_per_refresh * soundkit_mix::sample_rate / pc_dot_clock_hz;
}

void pace(uint64_t tick) {
  if (!started) {
    started = true;
    start_ms = emscripten_get_now();
    page_start();
  }
  if (options.fast) {
    if (tick % fast_ticks_per_turn == 0) emscripten_sleep(0);
    return;
  }
  const double wait = refresh_ms(tick - first_tick) - emscripten_get_now();
  if (wait >= 1.0) emscripten_sleep(static_cast<unsigned>(wait));
}

// Scan-out k is on screen from refresh k - 1 to refresh k; it is taken at
// tick k, when the sleep above has brought the page's clock to the end of
// that refresh, so the page shows it a refresh late, with the music, which
// the kit also renders at tick k for the refresh that ended then.
void web_scanout(uint64_t tick) {
  if (options.trace) show_trace_work_begin();
  pace(tick);
  scanout_indexed(pixels, palette);
  page_show_frame(pixels, palette, tick - 1 - first_tick);
  if (options.trace) page_trace(show_trace_frame(tick).c_str());
  while (page_holds(tick)) emscripten_sleep(20);
  // Escape on the page ends the program as closing the window does.
  if (page_stop_wanted()) quit(status_failed, "");
  while (const int key = page_take_key()) key_press(key);
  if (options.trace) show_trace_work_end();
}

void web_sound(const int16_t* samples, int frames) {
  if (options.trace) show_trace_sound(samples, frames);
  if (options.fast) return;
  page_play_sound(samples, frames, frames_until(pc_tick_index() - 1) - frames_until(first_tick));
}

}  // namespace

void web_host_start(const web_options& o, uint64_t ticks_passed) {
  options = o;
  first_tick = ticks_passed;
  pc_clock_start(true, ticks_passed);
  host_plug({.scanout = web_scanout, .sound = web_sound});
}

void web_host_finish() {
  if (!options.trace) return;
  page_trace(show_trace_sound_row().c_str());
  const std::string rows = show_trace_work_rows();
  size_t from = 0;
  for (size_t nl; (nl = rows.find('\n', from)) != std::string::npos; from = nl + 1)
    page_trace(rows.substr(from, nl - from).c_str());
}
