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
#include "framework/study.h"
#include "framework/vga.h"
#include "host/web/page.h"
#include "host/web/show_trace.h"
#include "host/web/web_pacing.h"
#include "host/web/web_study.h"

namespace {

web_options options;
uint64_t first_tick = 0;
// The page's clock at the start of the first refresh: when the show first
// waits for the display, once its set-up (the music's load, a part's seek)
// is done, so that the first refresh's picture and music reach the page a
// whole lead ahead of their time however long the set-up took.
double start_ms = 0.0;
// The plain run's time line from there: at the show's rate, or slaved to
// the display (host/web/web_pacing.h).
web_pacing pacing;
bool started = false;
uint8_t pixels[vga_bytes];
uint8_t palette[768];

// A run that is not paced still gives the page its turn now and then, so
// that it can draw and answer while the show runs.
constexpr uint64_t fast_ticks_per_turn = 35;

// Study mode's time line on the page's clock, from the start: when the next
// refresh played begins (before the page's lead), and the sample frame its
// music begins at, which adds up the frames delivered (at a slow speed a
// tick brings more of them). A pause, a seek's replay or a busy page leave
// it behind the page's clock; once it is behind by more than this, the next
// refresh played begins now.
double study_next_ms = 0.0;
uint64_t study_sound_at = 0;
constexpr double study_behind_ms = 50.0;
// Whether the music of the tick being scanned out is played: not while
// paused, when steps and seeks still bring a tick's music.
bool study_sound_on = true;
// A paused show gives the page its turn this often.
constexpr unsigned paused_poll_ms = 10;

constexpr double refresh_period_ms =
    static_cast<double>(pc_dots_per_refresh) * 1000.0 / static_cast<double>(pc_dot_clock_hz);

// Study mode keeps the show's own clock: its speeds and pauses are times
// of their own.
present_mode present() { return options.study ? present_mode::display : options.present; }

void begin() {
  if (started) return;
  started = true;
  start_ms = emscripten_get_now();
  const page_display d = page_display_now();
  pacing = web_pacing_start(present(), d.millihertz, start_ms, d.vsync_ms, first_tick);
  page_start(start_ms, pacing.display_ms);
}

void sleep_until(double ms) {
  const double wait = ms - emscripten_get_now();
  if (wait >= 1.0) emscripten_sleep(static_cast<unsigned>(wait));
}

// Scan-out tick is taken at the end of refresh tick - 1, its time on the
// page's clock (the page shows it a lead later). A display whose rate the
// page now measures otherwise changes the time line from here.
void pace(uint64_t tick) {
  begin();
  if (options.fast) {
    if (tick % fast_ticks_per_turn == 0) emscripten_sleep(0);
    return;
  }
  const page_display d = page_display_now();
  if (web_pacing_rerate(&pacing, present(), d.millihertz, d.vsync_ms, tick - 1))
    page_start(start_ms, pacing.display_ms);
  sleep_until(web_pacing_refresh_ms(pacing, tick));
}

// Study mode: a scan-out made while paused (a step, a seek's landing) is
// shown at once, without its music; one made while playing is paced as
// above, each refresh lasting den / num of its time at the study's speed.
void study_show(uint64_t tick) {
  begin();
  const study_status s = study_state();
  study_sound_on = !s.paused;
  double begins = 0.0;
  if (!s.paused) {
    const double now = emscripten_get_now() - start_ms;
    if (now > study_next_ms + study_behind_ms) {
      study_next_ms = now;
      study_sound_at = static_cast<uint64_t>(now * soundkit_mix::sample_rate / 1000.0);
    }
    begins = study_next_ms;
    study_next_ms += refresh_period_ms * s.speed.den / s.speed.num;
    if (options.fast) {
      if (tick % fast_ticks_per_turn == 0) emscripten_sleep(0);
    } else {
      sleep_until(start_ms + study_next_ms);
    }
  }
  const std::string row = options.trace ? show_trace_frame(tick) : std::string();
  scanout_indexed(pixels, palette);
  page_show_study_frame(
      pixels, palette, begins, s.paused,
      {study_number(tick - 1), vga_label_part(), vga_label_step(), options.trace ? row.c_str() : nullptr});
  if (options.trace) page_trace(row.c_str());
}

// What the page asks of a show: to end it, to hold it for its test, and in
// study mode what the viewer asked for.
void take_requests() {
  // Escape on the page ends the program as closing the window does.
  if (page_stop_wanted()) quit(status_failed, "");
  if (options.study) web_study_take_commands();
}

// A paused show in study mode waits here, on the page's turn.
void web_idle() {
  take_requests();
  emscripten_sleep(paused_poll_ms);
}

// Scan-out k is on screen from refresh k - 1 to refresh k; it is taken at
// tick k, when the sleep above has brought the page's clock to the end of
// that refresh, so the page shows it a refresh late, with the music, which
// the kit also renders at tick k for the refresh that ended then.
void web_scanout(uint64_t tick) {
  if (options.trace) show_trace_work_begin();
  if (options.study) {
    study_show(tick);
  } else {
    pace(tick);
    scanout_indexed(pixels, palette);
    page_show_frame(pixels, palette, web_pacing_refresh_ms(pacing, tick - 1) - start_ms);
    if (options.trace) page_trace(show_trace_frame(tick).c_str());
  }
  while (page_holds(tick)) emscripten_sleep(20);
  take_requests();
  while (const int key = page_take_key()) key_press(key);
  if (options.trace) show_trace_work_end();
}

void web_sound(const int16_t* samples, int frames) {
  if (options.study && !study_sound_on) return;
  if (options.trace) show_trace_sound(samples, frames);
  if (options.fast) return;
  if (options.study) {
    page_play_sound(samples, frames,
                    static_cast<double>(study_sound_at) * 1000.0 / soundkit_mix::sample_rate,
                    soundkit_mix::sample_rate);
    study_sound_at += static_cast<uint64_t>(frames);
    return;
  }
  // The music the kit rendered at this tick, for the refresh that ended.
  const uint64_t from = web_pacing_sound_frames(pc_tick_index() - 1);
  page_play_sound(samples, frames, web_pacing_sound_ms(pacing, from) - start_ms, pacing.sound_rate);
}

}  // namespace

void web_host_start(const web_options& o, uint64_t ticks_passed) {
  options = o;
  first_tick = ticks_passed;
  pc_clock_start(true, ticks_passed);
  if (o.study) web_study_start(o.paused_at);
  host_plug({.scanout = web_scanout, .idle = o.study ? web_idle : nullptr, .sound = web_sound});
}

void web_host_finish() {
  if (!options.trace) return;
  page_trace(show_trace_sound_row().c_str());
  const std::string rows = show_trace_work_rows();
  size_t from = 0;
  for (size_t nl; (nl = rows.find('\n', from)) != std::string::npos; from = nl + 1)
    page_trace(rows.substr(from, nl - from).c_str());
}
