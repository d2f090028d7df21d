#pragma once
// Test helper: a private X server (Xvfb) on a free display number, for runs
// that need a window, and what its screen shows.

#include <sys/types.h>

#include <string>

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
