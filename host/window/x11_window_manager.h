#pragma once
// Whether the window's X screen has a window manager. Full screen in SDL is
// a request to the window manager (_NET_WM_STATE_FULLSCREEN); on a bare X
// server (Xvfb, a kiosk's plain X) nobody answers it, so the window then
// covers the screen by itself.

#include <SDL.h>

// True when the window is not on X, or its screen's window manager
// announces itself (_NET_SUPPORTING_WM_CHECK on the root window).
bool x11_has_window_manager(SDL_Window* window);
