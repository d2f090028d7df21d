#pragma once
// Study mode's seek bar along the window's bottom: the show's length with
// its three parts marked and named, and where the show is. It appears when
// the pointer moves and hides after it has rested 2 s; a click or a drag
// on it seeks there (a drag's seeks coalesce: the newest wins).

#include <SDL.h>

#include <cstdint>
#include <vector>

inline constexpr int seek_bar_height = 44;
inline constexpr uint32_t seek_bar_idle_ms = 2000;

// The bar's track in a window width wide runs from seek_bar_left(width) to
// seek_bar_right(width), the first refresh at the left, last at the right.
int seek_bar_left(int width);
int seek_bar_right(int width);
// The refresh a click at x seeks to (beyond the track: its end).
uint64_t seek_bar_refresh(int x, int width, uint64_t last);
// Where refresh r stands on the track.
int seek_bar_x(uint64_t r, int width, uint64_t last);

// A part as the bar marks it: its first refresh and its name.
struct seek_bar_mark {
  uint64_t first = 0;
  const char* name = "";
  bool operator==(const seek_bar_mark&) const = default;
};
// The show's parts, from study mode's borders.
std::vector<seek_bar_mark> seek_bar_marks();

class seek_bar {
 public:
  seek_bar() = default;
  seek_bar(const seek_bar&) = delete;
  seek_bar& operator=(const seek_bar&) = delete;
  ~seek_bar();

  // The pointer moved to (x, y) in a window width x height at now (ms): the
  // bar shows, and a drag seeks.
  void pointer_moved(int x, int y, int width, int height, uint32_t now);
  // A button went down or up; a press on the bar seeks and starts a drag.
  void pressed(int x, int y, int width, int height, uint32_t now);
  void released() { dragging_ = false; }
  // Whether the bar is on screen at now (the pointer moved within 2 s, or
  // a drag goes on).
  bool shown(uint32_t now) const;
  // True once when the bar has just hidden, so that the window draws the
  // picture under it again.
  bool hiding_due(uint32_t now);
  // The bar for a window width wide with the show at refresh: an ARGB
  // surface to lay over the window's bottom, or null when hidden.
  SDL_Surface* draw(int width, uint64_t refresh, uint32_t now);

 private:
  void seek(int x, int width);

  uint32_t moved_at_ = 0;
  bool moved_ = false;
  bool on_screen_ = false;
  bool dragging_ = false;
  uint64_t asked_ = UINT64_MAX;  // the drag's last seek, not asked again
  SDL_Surface* surface_ = nullptr;
};
