#pragma once
// Test helper: a private X server (Xvfb) on a free display number, for runs
// that need a window, and what its screen shows.

#include <sys/types.h>

#include <string>

#include "host/window/pixel_rect.h"

struct xvfb {
  pid_t pid = -1;
  std::string display;  // ":N"; empty when Xvfb could not be started
};

bool xvfb_installed();
// depth: bits a pixel of its one screen (24 or 16).
xvfb xvfb_start(int depth);
void xvfb_stop(xvfb* x);
// Waits (for a bounded while) until a window is mapped on the screen.
bool xvfb_wait_for_window(const xvfb& x);
// Waits (for a bounded while) until the screen shows a pixel that is not black.
bool xvfb_wait_for_picture(const xvfb& x);
// The first mapped window's place and size (empty when there is none).
pixel_rect xvfb_window_place(const xvfb& x);
// Sends the first mapped window a press and release of the key (an X
// keysym, such as XK_Escape), as another client may.
bool xvfb_send_key(const xvfb& x, unsigned long keysym);
// Destroys the first mapped window, as another client (xdotool windowclose)
// may.
bool xvfb_destroy_window(const xvfb& x);
