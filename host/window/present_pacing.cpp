#include "host/window/present_pacing.h"

#include <cstring>

#include "framework/pcclock.h"
#include "framework/scanout.h"
#include "framework/vga.h"
#include "host/frame_blend.h"
#include "host/gentle.h"
#include "host/window/changed_area.h"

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
  // Where it differs from the scan-out taken before it.
  pixel_rect since_previous;
};
kept_scanout kept[kept_count];
constexpr pixel_rect whole = {0, 0, vga_width, vga_height};
// The last scan-out taken, and the first one the last mix covered.
bool taken_any = false;
uint64_t taken_tick = 0;
uint64_t mixed_from = 0;

// The kept scan-out of tick, or the latest before it: a tick the window
// missed (the show was busy) showed what the one before it showed.
const kept_scanout& kept_at(uint64_t tick) {
  const kept_scanout* best = &kept[0];
  for (const kept_scanout& k : kept)
    if (k.tick <= tick && (k.tick > best->tick || best->tick > tick)) best = &k;
  return *best;
}

pixel_rect both(const pixel_rect& a, const pixel_rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  const int x = a.x < b.x ? a.x : b.x, y = a.y < b.y ? a.y : b.y;
  const int right = a.x + a.w > b.x + b.w ? a.x + a.w : b.x + b.w;
  const int bottom = a.y + a.h > b.y + b.h ? a.y + a.h : b.y + b.h;
  return {x, y, right - x, bottom - y};
}

// Takes the scan-out of tick into its place among the kept ones.
void keep(uint64_t tick) {
  kept_scanout& k = kept[tick % kept_count];
  // The one taken before is in another place unless the window missed a
  // whole round of them.
  const kept_scanout* before =
      taken_any && tick - taken_tick < kept_count ? &kept[taken_tick % kept_count] : nullptr;
  k.tick = tick;
  scanout_indexed(k.pixels, k.palette);
  if (soften) gentle_soften(k.pixels, k.palette);
  if (!before || std::memcmp(before->palette, k.palette, sizeof k.palette) != 0)
    k.since_previous = whole;
  else
    k.since_previous = changed_pixels(before->pixels, k.pixels);
  taken_any = true;
  taken_tick = tick;
}

// Where the scan-outs taken after from, up to to, differ from it.
pixel_rect changed_between(uint64_t from, uint64_t to) {
  // Every one taken since from must still be kept.
  if (taken_tick - from >= kept_count) return whole;
  pixel_rect r;
  for (const kept_scanout& k : kept)
    if (k.tick > from && k.tick <= to) r = both(r, k.since_previous);
  return r;
}

// Display refreshes since the show's clock started, at dot.
uint64_t display_refresh_at(uint64_t dot) {
  if (cadence.repeats) return dot * cadence.repeats / pc_dots_per_refresh;
  return dot * cadence.display_millihertz / (1000 * pc_dot_clock_hz);
}

// A display faster than the show: blend shows each of its refreshes, woken
// for each (present_pacing_wake), not once a scan-out.
bool waking() {
  return cadence.mode == present_mode::blend &&
         cadence.display_millihertz > pc_refresh_millihertz;
}
// The display refresh the window was last woken in.
uint64_t woken_refresh = 0;

// The dot at which display refresh j begins.
uint64_t display_refresh_start(uint64_t j) {
  const uint64_t unit = 1000 * pc_dot_clock_hz;
  return (j * unit + cadence.display_millihertz - 1) / cadence.display_millihertz;
}

// Mixes display refresh j, the one shown next.
void mix_refresh(uint64_t j, present_mix* mix) {
  const bool first = !shown_any;
  shown_refresh = j;
  shown_any = true;
  mix->refresh = j;
  const present_pick pick = present_pick_at(cadence, shown_refresh);
  mix->count = pick.count;
  for (int i = 0; i < pick.count; ++i) {
    const kept_scanout& s = kept_at(pick.scanout[i]);
    mix->sources[i] = {s.pixels, s.palette, pick.weight[i]};
  }
  // Every scan-out either mix covers was taken from the first of the last
  // mix to the last of this one.
  mix->changed =
      first ? whole : changed_between(mixed_from, kept_at(pick.scanout[pick.count - 1]).tick);
  mixed_from = kept_at(pick.scanout[0]).tick;
}

present_now take_blend(uint64_t tick, present_mix* mix) {
  keep(tick);
  if (waking()) return present_now::nothing;
  // The last display refresh that ended by this scan-out: every scan-out
  // it covers has been taken.
  const uint64_t ended = display_refresh_at(tick * pc_dots_per_refresh);
  if (ended == 0 || (shown_any && ended - 1 <= shown_refresh)) return present_now::nothing;
  mix_refresh(ended - 1, mix);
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
  taken_any = false;
  taken_tick = mixed_from = 0;
  woken_refresh = 0;
}

const present_cadence& present_pacing_cadence() { return cadence; }

present_now present_pacing_take(uint64_t tick, present_mix* mix) {
  if (slaving_due) {
    pc_clock_set_rate(cadence.show_millihertz, pc_refresh_millihertz);
    slaving_due = false;
  }
  if (cadence.mode == present_mode::content) return present_now::newest;
  if (cadence.mode == present_mode::blend) return take_blend(tick, mix);
  const uint64_t now = display_refresh_at(pc_now());
  if (shown_any && now == shown_refresh) return present_now::nothing;
  shown_refresh = now;
  shown_any = true;
  return present_now::newest;
}

uint64_t present_pacing_wake_due() {
  return waking() ? display_refresh_start(woken_refresh + 1) : 0;
}

present_now present_pacing_wake(present_mix* mix) {
  woken_refresh = display_refresh_at(pc_now());
  if (!taken_any) return present_now::nothing;
  // The display refreshes before `complete` ended by the last scan-out
  // taken: every scan-out they cover is in.
  const uint64_t complete = display_refresh_at(taken_tick * pc_dots_per_refresh);
  uint64_t j = shown_any ? shown_refresh + 1 : 0;
  if (complete == 0 || j >= complete) return present_now::nothing;
  // Behind by more than the scan-outs kept hold (the show was busy): on
  // from the newest.
  if (complete - j > present_most_blended) j = complete - 1;
  mix_refresh(j, mix);
  return present_now::blended;
}
