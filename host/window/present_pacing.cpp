#include "host/window/present_pacing.h"

#include <cstring>

#include "framework/pcclock.h"
#include "framework/scanout.h"
#include "framework/vga.h"
#include "host/frame_blend.h"
#include "host/gentle.h"

namespace {

present_cadence cadence;
bool soften = false;
// The display refresh shown last; none yet at the start.
uint64_t shown_refresh = 0;
bool shown_any = false;
// Auto at a display that fits: the clock's rate is set at the first
// scan-out, after the clock has started.
bool slaving_due = false;

// The scan-outs a blend may still need: a display refresh covers at most
// present_most_blended, and it is mixed one display refresh late.
constexpr int kept_count = 2 * present_most_blended;
struct kept_scanout {
  uint64_t tick = 0;
  uint8_t pixels[vga_bytes];
  uint8_t palette[768];
};
kept_scanout kept[kept_count];

// The kept scan-out of tick, or the latest before it: a tick the window
// missed (the show was busy) showed what the one before it showed.
const kept_scanout& kept_at(uint64_t tick) {
  const kept_scanout* best = &kept[0];
  for (const kept_scanout& k : kept)
    if (k.tick <= tick && (k.tick > best->tick || best->tick > tick)) best = &k;
  return *best;
}

// Display refreshes since the show's clock started, at dot.
uint64_t display_refresh_at(uint64_t dot) {
  if (cadence.repeats) return dot * cadence.repeats / pc_dots_per_refresh;
  return dot * cadence.display_millihertz / (1000 * pc_dot_clock_hz);
}

present_now take_blend(uint64_t tick, uint8_t* rgb) {
  kept_scanout& k = kept[tick % kept_count];
  k.tick = tick;
  scanout_indexed(k.pixels, k.palette);
  if (soften) gentle_soften(k.pixels, k.palette);
  // The last display refresh that ended by this scan-out: every scan-out
  // it covers has been taken.
  const uint64_t ended = display_refresh_at(tick * pc_dots_per_refresh);
  if (ended == 0 || (shown_any && ended - 1 <= shown_refresh)) return present_now::nothing;
  shown_refresh = ended - 1;
  shown_any = true;
  const present_pick pick = present_pick_at(cadence, shown_refresh);
  blend_source sources[present_most_blended];
  for (int i = 0; i < pick.count; ++i) {
    const kept_scanout& s = kept_at(pick.scanout[i]);
    sources[i] = {s.pixels, s.palette, pick.weight[i]};
  }
  frame_blend(sources, pick.count, rgb);
  return present_now::blended;
}

}  // namespace

void present_pacing_start(present_mode mode, uint32_t display_millihertz, bool gentle) {
  cadence = present_cadence_for(display_millihertz, mode);
  soften = gentle;
  shown_any = false;
  shown_refresh = 0;
  slaving_due = cadence.repeats != 0;
  for (kept_scanout& k : kept) k.tick = 0;
}

const present_cadence& present_pacing_cadence() { return cadence; }

present_now present_pacing_take(uint64_t tick, uint8_t* rgb) {
  if (slaving_due) {
    pc_clock_set_rate(cadence.show_millihertz, pc_refresh_millihertz);
    slaving_due = false;
  }
  if (cadence.mode == present_mode::content) return present_now::newest;
  if (cadence.mode == present_mode::blend) return take_blend(tick, rgb);
  const uint64_t now = display_refresh_at(pc_now());
  if (shown_any && now == shown_refresh) return present_now::nothing;
  shown_refresh = now;
  shown_any = true;
  return present_now::newest;
}
