#pragma once
// Study mode's readout over the window, at the window's own resolution and
// never in the picture: the refresh of the total, the part and its step,
// the time, the speed, paused or playing, and the colour table as it stands
// at the scan-out on screen, as a strip of its 256 colours.

#include <SDL.h>

#include <cstdint>
#include <string>

#include "framework/study.h"

// The readout's status line for status, the show's last refresh being
// last, with the numbers a person sees (study_number): for the white flash
// "1454/2076  TORUS 648  00:20.73  SPEED 1/2  PAUSED". The time is when the
// refresh comes on screen, in hundredths of a second.
std::string readout_line(const study_status& status, uint64_t last);

class readout {
 public:
  readout() = default;
  readout(const readout&) = delete;
  readout& operator=(const readout&) = delete;
  ~readout();

  void toggle() { shown_ = !shown_; }
  bool shown() const { return shown_; }
  // The readout for a window width wide showing the scan-out of status,
  // whose colour table is palette (768 bytes of 8-bit RGB): an ARGB surface
  // to lay over the window's top left corner, or null when it is off or
  // cannot be made. It is drawn again only when something in it changed.
  SDL_Surface* draw(int width, const study_status& status, const uint8_t* palette);

 private:
  bool shown_ = true;
  SDL_Surface* surface_ = nullptr;
  std::string line_;
  uint8_t palette_[768] = {};
};
