#pragma once
// The viewer's keys in study mode (framework/study.h): pause, steps, seeks
// and speeds. Enter sends the show a key; the window keeps F11, Alt+Enter,
// F12 and Escape for itself before asking here.

#include <SDL.h>

// Acts on a key pressed in study mode; true when it was one of the viewer's
// keys. No key reaches the show from here except Enter's.
bool study_key(const SDL_KeyboardEvent& key);
