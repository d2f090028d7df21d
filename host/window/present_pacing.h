#pragma once
// When the window shows a picture, and which: the cadence of --present
// (host/present_cadence.h) run on the show's clock. The window hands it
// each scan-out; it says whether this one goes up now, and for blend mixes
// the scan-outs the display's last whole refresh covered.
//
// A display refresh is counted on the show's clock and shown at the first
// scan-out after it began (display), or once all the scan-outs it covers
// are in (blend, one display refresh late). At a display faster than the
// show, blend shows every display refresh's own mix: the window is woken
// at each display refresh (present_pacing_wake) and shows the next one
// complete, a few display refreshes late. Where the renderer has vsync the
// present then waits for the display's own refresh, so nothing tears.

#include <cstdint>

#include "host/frame_blend.h"
#include "host/present_cadence.h"
#include "host/window/pixel_rect.h"

// The display's refresh rate in thousandths of a hertz, as SDL reports it
// (whole hertz), or the common 60 Hz when it reports none.
inline constexpr uint32_t present_unknown_display_millihertz = 60000;

void present_pacing_start(present_mode mode, uint32_t display_millihertz, bool gentle);
const present_cadence& present_pacing_cadence();

enum class present_now {
  nothing,  // the picture on screen stays
  newest,   // the scan-out just taken
  blended,  // the mix of present_mix
};
// The scan-outs a blended display refresh mixes (kept until the next
// take), and the part of the picture where their mix can differ from the
// mix before it: outside it every scan-out the two mixes cover is the
// same, so both mixes are that picture. All of it for the first mix.
struct present_mix {
  blend_source sources[present_most_blended];
  int count = 0;
  pixel_rect changed;
  uint64_t refresh = 0;  // the display refresh it mixes, from the clock's start
};
// At scan-out tick (the display as it is now): what to show. For blended,
// mix says what.
present_now present_pacing_take(uint64_t tick, present_mix* mix);
// The dot at which the window is next to be woken between the scan-outs
// (0: it is not; only blend at a display faster than the show is), and
// what to show when it is: the mix of the next display refresh whose
// scan-outs are all in, or nothing while none is.
uint64_t present_pacing_wake_due();
present_now present_pacing_wake(present_mix* mix);
