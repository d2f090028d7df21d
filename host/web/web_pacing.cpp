#include "host/web/web_pacing.h"

#include <cmath>

#include "framework/pcclock.h"

namespace {

constexpr uint64_t sample_rate = 48000;
constexpr double show_refresh_ms =
    static_cast<double>(pc_dots_per_refresh) * 1000.0 / static_cast<double>(pc_dot_clock_hz);

// The first start of a display refresh at or after t, on the grid through
// vsync_ms.
double on_grid(double t, double vsync_ms, double period) {
  return vsync_ms + std::ceil((t - vsync_ms) / period - 1e-9) * period;
}

}  // namespace

uint64_t web_pacing_sound_frames(uint64_t ticks) {
  return ticks * pc_dots_per_refresh * sample_rate / pc_dot_clock_hz;
}

web_pacing web_pacing_start(present_mode mode, uint32_t display_millihertz, double now_ms,
                            double vsync_ms, uint64_t tick) {
  web_pacing p;
  // A display not measured yet keeps the show's own rate until it is.
  p.cadence = present_cadence_for(display_millihertz ? display_millihertz : pc_refresh_millihertz,
                                  display_millihertz ? mode : present_mode::display);
  p.refresh_ms = show_refresh_ms;
  p.origin_ms = now_ms;
  if (p.cadence.repeats) {
    p.display_ms = 1e6 / p.cadence.display_millihertz;
    p.refresh_ms = p.display_ms * p.cadence.repeats;
    p.origin_ms = on_grid(now_ms, vsync_ms, p.display_ms);
  }
  // The music's frames of a refresh play in the refresh's time.
  p.sound_rate = static_cast<double>(sample_rate) * show_refresh_ms / p.refresh_ms;
  p.origin_tick = tick;
  p.origin_sound = web_pacing_sound_frames(tick);
  return p;
}

double web_pacing_refresh_ms(const web_pacing& p, uint64_t tick) {
  return p.origin_ms + static_cast<double>(tick - p.origin_tick) * p.refresh_ms;
}

double web_pacing_sound_ms(const web_pacing& p, uint64_t frame) {
  return p.origin_ms + static_cast<double>(frame - p.origin_sound) * 1000.0 / p.sound_rate;
}

bool web_pacing_rerate(web_pacing* p, present_mode mode, uint32_t display_millihertz,
                       double vsync_ms, uint64_t tick) {
  if (!display_millihertz) return false;
  const present_cadence c = present_cadence_for(display_millihertz, mode);
  const bool was_slaved = p->cadence.repeats != 0;
  // Unslaved, the time line does not depend on the display's rate.
  if (c.repeats == p->cadence.repeats &&
      (!was_slaved || c.display_millihertz == p->cadence.display_millihertz)) {
    p->cadence = c;
    return false;
  }
  *p = web_pacing_start(mode, display_millihertz, web_pacing_refresh_ms(*p, tick), vsync_ms, tick);
  return true;
}
