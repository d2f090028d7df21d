#pragma once
// The page around the browser build (host/web/page.js): what the show's
// host hands it and asks of it. Times are the page's clock
// (performance.now(), milliseconds).

#include <cstdint>

// The display as the page measures it from its animation frames: its rate
// in thousandths of a hertz (0 while not known yet) and the time one of
// its refreshes began.
struct page_display {
  uint32_t millihertz;
  double vsync_ms;
};
page_display page_display_now();
// The first refresh begins at start_ms: the page takes it as the show's
// start, for its pictures and its sound alike. display_ms: the show's
// refreshes keep to the display's, each this long (0: the show's own
// clock), and the page picks them by its animation frames' times. Called
// again when that changes.
void page_start(double start_ms, double display_ms);
// A scan-out, to be on screen from at_ms after the start (at once when the
// run is not paced): 64000 indices and the 768-byte palette.
void page_show_frame(const uint8_t* pixels, const uint8_t* palette, double at_ms);
// Music to play from at_ms after the start, interleaved stereo 16-bit
// sample frames at `rate` a second (48 kHz, or the slaved show's).
void page_play_sound(const int16_t* samples, int frames, double at_ms, double rate);
// The oldest key typed on the page and not yet taken, 0 when none.
int page_take_key();
// Whether the person has asked the page to end the program (Escape).
bool page_stop_wanted();
// Whether the page holds the show at this scan-out (its test looks at the
// screen there) until it lets it go.
bool page_holds(uint64_t tick);
// One row of the run's trace (host/web/show_trace.h).
void page_trace(const char* row);

// Study mode (host/web/web_study.h, the page's side in study.js).
// What the readout shows with a scan-out: its refresh (the number a person
// sees, study_number), part and step, and in a traced run the scan-out's
// trace row.
struct page_frame_label {
  uint64_t refresh;
  const char* part;
  uint32_t step;
  const char* trace;
};
// A scan-out as page_show_frame hands it; `at_once`: on screen now, in
// place of any picture still waiting for its time.
void page_show_study_frame(const uint8_t* pixels, const uint8_t* palette, double at_ms,
                           bool at_once, const page_frame_label& label);
// The show's parts' lengths in refreshes, for the seek bar.
void page_study_begin(uint64_t pictures, uint64_t torus, uint64_t tunnel);
// Paused or playing, and the speed, num / den.
void page_study_mode(bool paused, int num, int den);
// What the viewer asked for, oldest first; study.js gives the same numbers.
enum class page_study_command {
  none,
  pause,    // pause or resume
  step,     // value +1 or -1: a refresh while paused, a second while playing
  seconds,  // value: seconds forward (back when negative)
  next_part,
  previous_part,  // this part's start, or the previous part's at its start
  first,
  last,
  slower,
  faster,
  seek,  // value: the refresh, as a person numbers it (study_number)
};
// The oldest command not yet taken, its value in *value; none when there is
// none.
page_study_command page_take_study_command(int* value);
