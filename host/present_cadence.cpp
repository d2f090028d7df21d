#include "host/present_cadence.h"

#include <cstdlib>

namespace {

// Times are counted in units of 1 / (dot clock * display millihertz)
// seconds, in which both the display's refreshes and the show's scan-outs
// start at whole numbers.
constexpr uint64_t display_period = 1000 * pc_dot_clock_hz;
uint64_t show_period(const present_cadence& c) {
  return pc_dots_per_refresh * c.display_millihertz;
}

// The whole multiple of the show's rate within the tolerance of the
// display's, or 0.
uint32_t slaving_multiple(uint32_t display_millihertz) {
  const int64_t display = static_cast<int64_t>(display_millihertz) * pc_dots_per_refresh;
  const int64_t show = 1000 * static_cast<int64_t>(pc_dot_clock_hz);
  const int64_t k = (display + show / 2) / show;
  if (k < 1) return 0;
  const int64_t off = std::llabs(display - k * show);
  return off * 1000 <= static_cast<int64_t>(present_slaving_tolerance_thousandths) * k * show
             ? static_cast<uint32_t>(k)
             : 0;
}

}  // namespace

present_cadence present_cadence_for(uint32_t display_millihertz, present_mode mode) {
  present_cadence c;
  c.display_millihertz = display_millihertz;
  c.show_millihertz = pc_refresh_millihertz;
  c.mode = mode;
  if (mode == present_mode::automatic) {
    c.mode = present_mode::display;
    c.repeats = slaving_multiple(display_millihertz);
    if (c.repeats) c.show_millihertz = (display_millihertz + c.repeats / 2) / c.repeats;
  }
  if (mode == present_mode::blend && display_millihertz < present_slowest_blend_millihertz)
    c.mode = present_mode::display;
  return c;
}

present_pick present_pick_at(const present_cadence& c, uint64_t refresh) {
  present_pick p;
  if (c.repeats) {
    p.count = 1;
    p.scanout[0] = refresh / c.repeats + 1;
    p.weight[0] = 65536;
    return p;
  }
  const uint64_t period = display_period, scan = show_period(c);
  const uint64_t start = refresh * period, end = start + period;
  if (c.mode != present_mode::blend) {
    p.count = 1;
    p.scanout[0] = start / scan + 1;
    p.weight[0] = 65536;
    return p;
  }
  // Each scan-out's share is the part of the refresh up to its end, less
  // the part before it, both rounded down, so the shares sum to 65536.
  uint32_t before = 0;
  for (uint64_t k = start / scan + 1; (k - 1) * scan < end; ++k) {
    const uint64_t until = k * scan < end ? k * scan : end;
    const auto upto = static_cast<uint32_t>((until - start) * 65536 / period);
    p.scanout[p.count] = k;
    p.weight[p.count] = upto - before;
    before = upto;
    ++p.count;
  }
  return p;
}
