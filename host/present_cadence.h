#pragma once
// Which of the show's scan-outs a display shows at each of its own
// refreshes, when the display runs at another rate than the show's
// 70.086 Hz: a pure function of the display's rate and the way of
// presenting, so it can be worked out without a screen.
//
// Scan-out k (numbered as ticks, from 1) is on screen from the show's
// refresh k - 1 to refresh k; display refresh j (from 0) starts at j / rate
// seconds and lasts until refresh j + 1.

#include <cstdint>

#include "framework/pcclock.h"

enum class present_mode {
  content,    // each scan-out goes up when it happens, whatever the display does
  display,    // once a display refresh, the newest scan-out
  blend,      // once a display refresh, the scan-outs its interval covers, mixed by time
  automatic,  // the show's clock slaved to the display where the rates fit, else display
};

// The most scan-outs one display refresh blends: its interval covers at
// most this many while the display runs at a third of the show's rate or
// faster.
inline constexpr int present_most_blended = 4;
// Slowest display that still blends (a third of the show's rate, rounded
// up); below it blend presents as display.
inline constexpr uint32_t present_slowest_blend_millihertz = static_cast<uint32_t>(
    (pc_dot_clock_hz * 1000 + 3 * pc_dots_per_refresh - 1) / (3 * pc_dots_per_refresh));
// How far (in thousandths) a display's rate may be from a whole multiple of
// the show's for auto to slave the show's clock to it: 0.5%.
inline constexpr uint32_t present_slaving_tolerance_thousandths = 5;

struct present_cadence {
  present_mode mode = present_mode::display;  // as it applies: never automatic
  uint32_t display_millihertz = 0;
  // Auto at a display that fits: the show's clock runs at display / repeats
  // (no longer 70.086 Hz) and every scan-out is shown for repeats display
  // refreshes. 0 when the show keeps its own clock.
  uint32_t repeats = 0;
  uint32_t show_millihertz = 0;  // the show's refresh rate in this cadence
};

// The cadence for a display refreshing display_millihertz / 1000 times a
// second (not 0), presenting as asked.
present_cadence present_cadence_for(uint32_t display_millihertz, present_mode mode);

// What display refresh j shows: the scan-outs in order with their shares
// of the refresh's time in 65536ths, which sum to 65536. Content, display
// and a slaved clock show one scan-out, the one on screen when the refresh
// starts; blend gives each scan-out its share of the refresh's interval.
struct present_pick {
  int count = 0;
  uint64_t scanout[present_most_blended] = {};
  uint32_t weight[present_most_blended] = {};
};
present_pick present_pick_at(const present_cadence& c, uint64_t refresh);
