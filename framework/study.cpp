#include "framework/study.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "framework/host.h"
#include "framework/pcclock.h"
#include "framework/show_length.h"
#include "framework/soundkit.h"
#include "framework/vga.h"

namespace {

constexpr uint64_t torus_first = picture_part_refreshes;
constexpr uint64_t tunnel_first = torus_first + torus_part_refreshes;
constexpr uint64_t last_refresh = tunnel_first + tunnel_part_refreshes - 1;

// A paused real-time clock looks at the host's events this often.
constexpr auto paused_poll = std::chrono::milliseconds(10);

bool enabled = false;
bool paused = false;
study_speed speed;

bool seek_due = false;
uint64_t seek_refresh = 0;
// Paused: ticks run until this one's scan-out is shown.
uint64_t step_to_tick = 0;
// The tick a replay goes to, 0 when none runs.
uint64_t replay_target = 0;
// A range's last tick (0: none), and whether the show has been ended there.
uint64_t range_last = 0;
bool range_ended = false;

uint64_t shown_tick = 0;
const char* shown_part = "text";
uint32_t shown_step = 0;

uint64_t shown_refresh() { return shown_tick > 0 ? shown_tick - 1 : 0; }

}  // namespace

void study_enable() { enabled = true; }
bool study_enabled() { return enabled; }

study_status study_state() { return {shown_refresh(), shown_part, shown_step, paused, speed}; }

uint64_t study_last_refresh() { return last_refresh; }

uint64_t study_heading() {
  if (seek_due) return seek_refresh;
  if (step_to_tick > shown_tick) return step_to_tick - 1;
  return shown_refresh();
}

uint64_t study_part_start(uint64_t r) {
  if (r >= tunnel_first) return tunnel_first;
  if (r >= torus_first) return torus_first;
  return 0;
}

uint64_t study_next_part(uint64_t r) {
  if (r < torus_first) return torus_first;
  if (r < tunnel_first) return tunnel_first;
  return last_refresh;
}

uint64_t study_previous_part(uint64_t r) {
  const uint64_t start = study_part_start(r);
  return r > start || start == 0 ? start : study_part_start(start - 1);
}

void study_request_seek(uint64_t r) {
  seek_due = true;
  seek_refresh = std::min(r, last_refresh);
  step_to_tick = 0;
}

void study_pause(bool p) {
  paused = p;
  step_to_tick = 0;
  pc_clock_stop(p);
  soundkit_score_live(-1, !paused && replay_target == 0, speed);
}

void study_step(int n) {
  if (n == 0) return;
  const uint64_t from = study_heading();
  if (n < 0) {
    const uint64_t back = static_cast<uint64_t>(-static_cast<int64_t>(n));
    study_request_seek(from > back ? from - back : 0);
  } else if (!paused || seek_due || n > 1) {
    study_request_seek(from + static_cast<uint64_t>(n));
  } else {
    // Refresh r is shown at tick r + 1; nothing runs past the last.
    step_to_tick = std::min(from + 1, last_refresh) + 1;
  }
}

void study_set_speed(study_speed s) {
  speed = s;
  pc_clock_set_rate(static_cast<uint32_t>(s.num), static_cast<uint32_t>(s.den));
  soundkit_score_live(-1, !paused && replay_target == 0, speed);
}

void study_play_range(uint64_t first, uint64_t last) {
  replay_target = first;
  range_last = last;
  range_ended = false;
}

uint64_t study_tick_before_shown() {
  return replay_target != 0 ? replay_target - 1 : pc_tick_index();
}

bool study_unseen(uint64_t tick) {
  return (replay_target != 0 && tick < replay_target) || (range_last != 0 && tick > range_last);
}

uint64_t study_replay_target() { return replay_target; }

void study_hold() {
  // Thrown once: the show's shutdown may still wait, on ticks nobody sees.
  if (range_last != 0 && !range_ended && pc_tick_index() >= range_last) {
    range_ended = true;
    throw study_range_end{};
  }
  if (!enabled || replay_target != 0) return;
  for (;;) {
    if (seek_due) throw study_seek{};
    if (!paused) return;
    // The virtual clock runs the next tick now; a real one is let on by
    // the wait the show makes for it (study_release_step).
    if (step_to_tick > shown_tick) return;
    const auto idle = host_plugged().idle;
    // Nothing could ever let the clock go on again.
    if (!idle) return;
    idle();
    if (!pc_clock_is_virtual()) std::this_thread::sleep_for(paused_poll);
  }
}

bool study_release_step() {
  if (!enabled || !paused || replay_target != 0 || step_to_tick <= shown_tick) return false;
  pc_clock_stand_at((shown_tick + 1) * pc_dots_per_refresh);
  return true;
}

void study_shown(uint64_t tick) {
  shown_tick = tick;
  shown_part = vga_label_part();
  shown_step = vga_label_step();
  if (tick == replay_target) {
    replay_target = 0;
    soundkit_score_live(static_cast<int64_t>(tick), !paused, speed);
  }
}

study_speed study_music_speed() { return speed; }

uint64_t study_begin_replay() {
  seek_due = false;
  step_to_tick = 0;
  replay_target = seek_refresh + 1;
  soundkit_score_live(-1, false, speed);
  return study_part_start(seek_refresh);
}

void study_hold_at_end() { study_hold(); }

bool study_skips_frame(uint64_t shown_at) { return replay_target != 0 && shown_at < replay_target; }
