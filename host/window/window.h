#pragma once
// The show in a window: 320x200 shown at 4:3, sharply scaled, resizable,
// full screen on F11 or Alt+Enter. Closing it or Ctrl-C ends the program at
// once.

#include <cstdint>
#include <string>

#include "host/window/renderer_choice.h"

// Opens the window, drawn as choice says; false (with the reason in *why)
// when no display can be opened.
bool window_open(renderer_choice choice, std::string* why);
// The clock's hooks while the window is up.
void window_scanout(uint64_t tick);
void window_events();
void window_close();
// Escape ends the program as closing the window does (a looping show has
// no other end a keyboard can reach).
void window_quit_on_escape(bool on);
