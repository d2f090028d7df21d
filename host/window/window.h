#pragma once
// The show in a window: 320x200 shown at 4:3, sharply scaled, resizable,
// full screen on F11 or Alt+Enter, screenshots on F12. Escape, closing it or
// Ctrl-C ends the program at once. The pointer is hidden in full screen,
// and in the window while it does not move.

#include <cstdint>
#include <string>

#include "host/window/sdl_module.h"

// Opens the window as settings say (drawn, shaped, presented, where F12
// saves); false (with the reason in *why) when no display can be opened.
bool window_open(const window_settings& settings, std::string* why);
// The clock's hooks while the window is up.
void window_scanout(uint64_t tick);
void window_events();
// Between the scan-outs, at a display faster than the show (blend).
uint64_t window_wake_due();
void window_wake();
void window_close();
