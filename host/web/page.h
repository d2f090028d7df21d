#pragma once
// The page around the browser build (host/web/page.js): what the show's
// host hands it and asks of it. Times are the page's clock
// (performance.now(), milliseconds).

#include <cstdint>

// The first refresh begins now: the page takes this moment as the show's
// start, for its pictures and its sound alike.
void page_start();
// The scan-out of a refresh, to be on screen from `refresh` refreshes
// after the start (at once when the run is not paced): 64000 indices and
// the 768-byte palette.
void page_show_frame(const uint8_t* pixels, const uint8_t* palette, uint64_t refresh);
// Music from `position` sample frames after the start, interleaved
// stereo, 16-bit at 48 kHz.
void page_play_sound(const int16_t* samples, int frames, uint64_t position);
// The oldest key typed on the page and not yet taken, 0 when none.
int page_take_key();
// Whether the person has asked the page to end the program (Escape).
bool page_stop_wanted();
// Whether the page holds the show at this scan-out (its test looks at the
// screen there) until it lets it go.
bool page_holds(uint64_t tick);
// One row of the run's trace (host/web/show_trace.h).
void page_trace(const char* row);
