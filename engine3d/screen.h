// The screen window every filler and clipper works in, and the two frame
// buffer pointers. They belong to the engine, below the rasteriser: the
// projection centres on the window and the dot plotter draws into
// tempscreen.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct graphstruct {
  uint16_t minx, miny, maxx, maxy;
  uint16_t centerx, centery;
  uint16_t bpl;
};
#pragma pack(pop)
static_assert(sizeof(graphstruct) == 14);

extern graphstruct graph;

// The visible frame buffer; the host points it at the display memory.
extern uint8_t* screen;
// The off-screen buffer all fillers and the dot plotter draw into.
extern uint8_t* tempscreen;
