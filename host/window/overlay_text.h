#pragma once
// Text in the stroke font over study mode's overlays: white, its edges
// smoothed, laid onto an ARGB8888 surface over what is already there.

#include <SDL.h>

#include <string>

// Draws line with its cap height cap_px window pixels and its top left at
// (x, y); what falls outside the surface is left out.
void overlay_text(SDL_Surface* surface, int x, int y, int cap_px, const std::string& line);
// How many pixels wide line is drawn at cap height cap_px.
int overlay_text_width(const std::string& line, int cap_px);
