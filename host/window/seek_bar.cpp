/*
 * Maps between window columns and refreshes, and uses that mapping both to seek from the pointer
 * and to paint the bar. Pointer events record the time of the last move and may request a seek;
 * drawing and the hiding check derive visibility from that time and the drag state. Times passed
 * in must come from one millisecond clock. The bar owns the surface it returns.
 */
#include "host/window/seek_bar.h"

#include <algorithm>

#include "framework/study.h"
#include "host/window/overlay_text.h"

namespace {

constexpr int margin = 16;
constexpr int name_px = 11;               // cap height of the parts' names
constexpr int track_y = 8 + name_px + 8;  // the track's top in the bar
constexpr int track_px = 8;
constexpr uint8_t band_alpha = 176;

bool on_bar(int y, int height) { return y >= height - seek_bar_height && y < height; }

}  // namespace

int seek_bar_left(int) { return margin; }
// At least one pixel right of the left end, however narrow the window, so the span divided by is
// never zero.
int seek_bar_right(int width) { return std::max(margin + 1, width - margin); }

uint64_t seek_bar_refresh(int x, int width, uint64_t last) {
  const int left = seek_bar_left(width), right = seek_bar_right(width);
  const int at = std::clamp(x, left, right) - left;
  const uint64_t span = static_cast<uint64_t>(right - left);
  // Adding half the span rounds to the nearest refresh: with a span of 200 and last 2075, 2 pixels
  // in gives (4150 + 100) / 200 = 21.
  return (static_cast<uint64_t>(at) * last + span / 2) / span;
}

int seek_bar_x(uint64_t r, int width, uint64_t last) {
  const int left = seek_bar_left(width), right = seek_bar_right(width);
  // A show with last 0 would otherwise divide by zero.
  if (last == 0) return left;
  return left + static_cast<int>(std::min(r, last) * static_cast<uint64_t>(right - left) / last);
}

std::vector<seek_bar_mark> seek_bar_marks() {
  const uint64_t torus = study_next_part(0);
  return {{0, "PICTURES"}, {torus, "TORUS"}, {study_next_part(torus), "TUNNEL"}};
}

seek_bar::~seek_bar() { SDL_FreeSurface(surface_); }

void seek_bar::pointer_moved(int x, int, int width, int, uint32_t now) {
  moved_at_ = now;
  moved_ = true;
  if (dragging_) seek(x, width);
}

void seek_bar::pressed(int x, int y, int width, int height, uint32_t now) {
  pointer_moved(x, y, width, height, now);
  if (!on_bar(y, height)) return;
  dragging_ = true;
  // No refresh has this value, so a new press seeks even where the previous drag ended.
  asked_ = UINT64_MAX;
  seek(x, width);
}

void seek_bar::seek(int x, int width) {
  const uint64_t r = seek_bar_refresh(x, width, study_last_refresh());
  if (r == asked_) return;
  asked_ = r;
  study_request_seek(r);
}

bool seek_bar::shown(uint32_t now) const {
  // Without moved_, the initial time of 0 would count as a move at the clock's start. The tick
  // comparison works on the difference, so it survives the 32-bit counter wrapping.
  return moved_ && (dragging_ || !SDL_TICKS_PASSED(now, moved_at_ + seek_bar_idle_ms));
}

bool seek_bar::hiding_due(uint32_t now) {
  // Drawing updates on_screen_ too, so a hide that a draw has already noticed is not reported
  // here.
  const bool was = on_screen_;
  on_screen_ = shown(now);
  return was && !on_screen_;
}

SDL_Surface* seek_bar::draw(int width, uint64_t refresh, uint32_t now) {
  on_screen_ = shown(now);
  if (!on_screen_ || width <= 2 * margin) return nullptr;
  if (!surface_ || surface_->w != width) {
    SDL_FreeSurface(surface_);
    surface_ =
        SDL_CreateRGBSurfaceWithFormat(0, width, seek_bar_height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) return nullptr;
    SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_BLEND);
  }
  const SDL_PixelFormat* f = surface_->format;
  SDL_FillRect(surface_, nullptr, SDL_MapRGBA(f, 0, 0, 0, band_alpha));
  const uint64_t last = study_last_refresh();
  const std::vector<seek_bar_mark> marks = seek_bar_marks();
  // Each part a shade of its own along the track, its name over its start,
  // a tick at its border.
  const uint32_t shades[] = {SDL_MapRGBA(f, 90, 90, 110, 255), SDL_MapRGBA(f, 120, 120, 140, 255)};
  for (size_t i = 0; i < marks.size(); ++i) {
    const int x0 = seek_bar_x(marks[i].first, width, last);
    // A part ends where the next begins, and the last one runs to the track's right end.
    const int x1 =
        i + 1 < marks.size() ? seek_bar_x(marks[i + 1].first, width, last) : seek_bar_right(width);
    const SDL_Rect part = {x0, track_y, x1 - x0, track_px};
    SDL_FillRect(surface_, &part, shades[i % 2]);
    const SDL_Rect tick = {x0, track_y - 6, 1, track_px + 12};
    SDL_FillRect(surface_, &tick, SDL_MapRGBA(f, 255, 255, 255, 255));
    overlay_text(surface_, x0 + 4, 8, name_px, marks[i].name);
  }
  // Played so far, and the head where the show is.
  const int at = seek_bar_x(refresh, width, last);
  const SDL_Rect played = {seek_bar_left(width), track_y + 2, at - seek_bar_left(width),
                           track_px - 4};
  SDL_FillRect(surface_, &played, SDL_MapRGBA(f, 230, 200, 80, 255));
  // Five pixels wide with its centre on the show's column, and painted last so that it covers the
  // ticks and the played stretch.
  const SDL_Rect head = {at - 2, track_y - 4, 5, track_px + 8};
  SDL_FillRect(surface_, &head, SDL_MapRGBA(f, 255, 230, 120, 255));
  return surface_;
}
