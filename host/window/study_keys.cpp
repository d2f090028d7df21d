/*
 * Turns key presses into study mode's pauses, steps, seeks and speed changes, reading the current
 * state afresh for each key. Steps are signed counts of refreshes, while the part keys, Home and
 * End request a position. A held key repeats steps and seeks; pause, speed and Enter ignore
 * repeats but still count them as handled.
 */
#include "host/window/study_keys.h"

#include "framework/keyboard.h"
#include "framework/study.h"

namespace {

constexpr int refreshes_a_second = 70;

void step_by(int direction, bool shift) {
  const bool paused = study_state().paused;
  // Shift wins over the paused state: 700 refreshes with it, otherwise 1 while paused and 70 while
  // playing.
  const int n = shift ? 10 * refreshes_a_second : paused ? 1 : refreshes_a_second;
  study_step(direction * n);
}

void change_speed(int by) {
  const study_speed now = study_state().speed;
  int i = 0;
  while (i < study_speed_count && !(study_speeds[i] == now)) ++i;
  // A current speed missing from the table leaves i at study_speed_count, so nothing changes; at
  // either end the speed stays put instead of wrapping.
  const int next = i + by;
  if (i < study_speed_count && next >= 0 && next < study_speed_count)
    study_set_speed(study_speeds[next]);
}

}  // namespace

bool study_key(const SDL_KeyboardEvent& key) {
  const bool shift = key.keysym.mod & KMOD_SHIFT;
  const uint64_t at = study_heading();
  switch (key.keysym.sym) {
    case SDLK_SPACE:
      if (!key.repeat) study_pause(!study_state().paused);
      return true;
    case SDLK_RIGHT:
    case SDLK_PERIOD:
      step_by(1, shift);
      return true;
    case SDLK_LEFT:
    case SDLK_COMMA:
      step_by(-1, shift);
      return true;
    case SDLK_PAGEDOWN:
      study_request_seek(study_next_part(at));
      return true;
    case SDLK_PAGEUP:
      study_request_seek(study_previous_part(at));
      return true;
    case SDLK_HOME:
      study_request_seek(0);
      return true;
    case SDLK_END:
      study_request_seek(study_last_refresh());
      return true;
    case SDLK_LEFTBRACKET:
      if (!key.repeat) change_speed(-1);
      return true;
    case SDLK_RIGHTBRACKET:
      if (!key.repeat) change_speed(1);
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (!key.repeat) key_press(SDLK_RETURN);
      return true;
    default:
      return false;
  }
}
