#pragma once
// The browser's host: the show on the virtual clock, its scan-outs and its
// lockstep music handed to the page, paced to the display's 70.086 Hz (or
// to the page's display, web_pacing.h) by sleeping in each scan-out (the browser runs the program on its one page
// thread, which sleeps by giving the page back its turn).

#include <cstdint>

#include "host/present_cadence.h"

struct web_options {
  // No pacing: the show runs as fast as the browser draws it (the page
  // stays responsive, but no music is played).
  bool fast = false;
  // The page receives the run's trace (host/web/show_trace.h).
  bool trace = false;
  // Study mode (host/web/web_study.h): the viewer's keys go to the study,
  // and with paused_at >= 0 the show opens paused on the refresh a person
  // numbers so (study_number).
  bool study = false;
  int64_t paused_at = -1;
  // How the plain run meets the display: auto slaves the show's clock to a
  // display whose rate fits (host/web/web_pacing.h).
  present_mode present = present_mode::automatic;
};

// Starts the virtual clock as if ticks_passed refreshes had happened and
// hooks the display, the keys and the music to the page.
void web_host_start(const web_options& options, uint64_t ticks_passed);
// After the show: the trace's sound and work rows.
void web_host_finish();
