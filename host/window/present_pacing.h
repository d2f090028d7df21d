#pragma once
// When the window shows a picture, and which: the cadence of --present
// (host/present_cadence.h) run on the show's clock. The window hands it
// each scan-out; it says whether this one goes up now, and for blend mixes
// the scan-outs the display's last whole refresh covered.
//
// The window is woken at the show's refreshes only, so a display refresh
// is counted on the show's clock and shown at the first scan-out after it
// began (display), or once all the scan-outs it covers are in (blend, one
// display refresh late). Where the renderer has vsync the present then
// waits for the display's own refresh, so nothing tears.

#include <cstdint>

#include "host/present_cadence.h"

// The display's refresh rate in thousandths of a hertz, as SDL reports it
// (whole hertz), or the common 60 Hz when it reports none.
inline constexpr uint32_t present_unknown_display_millihertz = 60000;

void present_pacing_start(present_mode mode, uint32_t display_millihertz, bool gentle);
const present_cadence& present_pacing_cadence();

enum class present_now {
  nothing,  // the picture on screen stays
  newest,   // the scan-out just taken
  blended,  // the mix present_pacing_take wrote
};
// At scan-out tick (the display as it is now): what to show. For blended,
// rgb (320x200x3) holds the mix.
present_now present_pacing_take(uint64_t tick, uint8_t* rgb);
