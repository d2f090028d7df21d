#pragma once
// When the page shows each of the show's refreshes and plays its music:
// the show's time line on the page's clock (milliseconds). At the show's
// own 70.086 Hz, or, with --present auto at a display whose rate fits
// (host/present_cadence.h), slaved to the display: a refresh lasts
// `repeats` display refreshes exactly, its start on the display's own grid
// of refreshes, and the music plays at the rate that keeps it in step with
// the pictures (a slower or faster show plays its music as much slower or
// faster).
//
// The page shows, at each display refresh beginning at time t (an
// animation frame's time), the newest refresh whose start is at or before
// t plus half a display refresh: with starts on the display's grid, each
// is then shown for the same number of display refreshes, whatever the
// animation frames' jitter below half a refresh.

#include <cstdint>

#include "host/present_cadence.h"

struct web_pacing {
  present_cadence cadence;
  double refresh_ms = 0;      // a show refresh on the page's clock
  double display_ms = 0;      // a display refresh, when slaved; 0 otherwise
  double sound_rate = 48000;  // the music's sample frames a second
  // Where the time line starts: refresh origin_tick begins at origin_ms,
  // and so does the music's sample frame origin_sound.
  uint64_t origin_tick = 0;
  double origin_ms = 0;
  uint64_t origin_sound = 0;
};

// The music's sample frames (48 kHz) of the show's first `ticks` refreshes.
uint64_t web_pacing_sound_frames(uint64_t ticks);

// The time line for a display of display_millihertz (0: not known yet, as
// the show's own rate) presenting as mode, starting at the page's time
// now_ms with refresh tick; vsync_ms is the start of one of the display's
// refreshes (an animation frame's time), for the grid a slaved time line
// keeps to.
web_pacing web_pacing_start(present_mode mode, uint32_t display_millihertz, double now_ms,
                            double vsync_ms, uint64_t tick);
// The page's time at which refresh tick begins.
double web_pacing_refresh_ms(const web_pacing& p, uint64_t tick);
// The page's time at which the music's sample frame `frame` plays.
double web_pacing_sound_ms(const web_pacing& p, uint64_t frame);
// The display's rate measured anew, at refresh tick (before it is shown):
// when the cadence changes, the time line goes on from that refresh at the
// new cadence, from where the old one had it (on a slaved line's grid, at
// or after it); otherwise p as it is. False when nothing changed.
bool web_pacing_rerate(web_pacing* p, present_mode mode, uint32_t display_millihertz,
                       double vsync_ms, uint64_t tick);
