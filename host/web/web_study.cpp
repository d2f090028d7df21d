#include "host/web/web_study.h"

#include <algorithm>
#include <cmath>

#include "framework/pcclock.h"
#include "framework/show_length.h"
#include "framework/study.h"
#include "host/web/page.h"

namespace {

// The refreshes in `seconds` of the show, to the nearest.
int64_t refreshes_in(int seconds) {
  return std::llround(seconds * static_cast<double>(pc_dot_clock_hz) /
                      static_cast<double>(pc_dots_per_refresh));
}

int speed_index(study_speed s) {
  for (int i = 0; i < study_speed_count; ++i)
    if (study_speeds[i] == s) return i;
  return study_speed_count - 1;
}

void apply(page_study_command c, int value) {
  const study_status s = study_state();
  switch (c) {
    case page_study_command::none:
      break;
    case page_study_command::pause:
      study_pause(!s.paused);
      break;
    case page_study_command::step:
      study_step(static_cast<int>(s.paused ? value : value * refreshes_in(1)));
      break;
    case page_study_command::seconds:
      study_step(static_cast<int>(refreshes_in(value)));
      break;
    case page_study_command::next_part:
      study_request_seek(study_next_part(study_heading()));
      break;
    case page_study_command::previous_part:
      study_request_seek(study_previous_part(study_heading()));
      break;
    case page_study_command::first:
      study_request_seek(0);
      break;
    case page_study_command::last:
      study_request_seek(study_last_refresh());
      break;
    case page_study_command::slower:
      study_set_speed(study_speeds[std::max(speed_index(s.speed) - 1, 0)]);
      break;
    case page_study_command::faster:
      study_set_speed(study_speeds[std::min(speed_index(s.speed) + 1, study_speed_count - 1)]);
      break;
    case page_study_command::seek:
      study_request_seek(study_numbered(value < 0 ? 0 : static_cast<uint64_t>(value)));
      break;
  }
}

void tell_mode() {
  const study_status s = study_state();
  page_study_mode(s.paused, s.speed.num, s.speed.den);
}

}  // namespace

void web_study_start(int64_t paused_at) {
  study_enable();
  page_study_begin(picture_part_refreshes, torus_part_refreshes, tunnel_part_refreshes);
  if (paused_at >= 0) {
    study_pause(true);
    study_request_seek(study_numbered(static_cast<uint64_t>(paused_at)));
  }
  tell_mode();
}

void web_study_take_commands() {
  bool any = false;
  int value = 0;
  for (page_study_command c; (c = page_take_study_command(&value)) != page_study_command::none;) {
    apply(c, value);
    any = true;
  }
  if (any) tell_mode();
}
