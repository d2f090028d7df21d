#pragma once
// Showing the picture through SDL's renderer: the 320x200 frame goes up as
// a texture only when it changed, and the GPU scales it sharp, as the
// program's own scaler does: nearest by whole factors into an intermediate
// texture, then linear to the size on screen. The CPU's share no longer
// grows with the window.

#include <SDL.h>

#include <cstdint>
#include <string>

#include "host/window/pixel_rect.h"

// Makes a renderer for window: with accelerated_only, only one that draws
// on a real GPU (software OpenGL does not count), else whichever SDL has.
// With vsync each present waits for the display's refresh, where the
// renderer can. False when there is none; *name then says why, else names
// the renderer.
bool gpu_present_open(SDL_Window* window, bool accelerated_only, bool vsync, std::string* name);
// Shows the frame: pixels are 320x200 in SDL_PIXELFORMAT_XRGB8888, of
// which the rectangle changed differs from what was last shown; with
// redraw the whole window is drawn again. Nothing is done for an empty
// change without redraw.
void gpu_present_draw(const uint32_t* pixels, pixel_rect changed, bool redraw);
// Surfaces laid over the window's top left and bottom left corners at each
// draw from now on (study mode's readout and seek bar); null for none. The
// caller keeps them.
void gpu_present_overlays(SDL_Surface* top, SDL_Surface* bottom);
void gpu_present_close();
