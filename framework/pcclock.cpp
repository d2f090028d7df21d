#include "framework/pcclock.h"

#include "framework/host.h"
#include "framework/keyboard.h"
#include "framework/soundkit.h"
#include "framework/study.h"

#include <time.h>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using steady = std::chrono::steady_clock;

// Written on the show's thread only, under real_lock, which another
// thread reading the clock (the audio device's) reads it under.
std::atomic<bool> virtual_mode{true};
// The kind of time the host runs on, which a seek's replay leaves for the
// virtual clock and hands back to.
bool host_virtual = true;

// Real time: the clock reads anchor_dot + the time since anchor_time at
// rate_num / rate_den, or stands at anchor_dot while stopped. Every change
// starts from the reading at that moment and wakes the sleepers.
std::mutex real_lock;
std::condition_variable real_changed;
steady::time_point anchor_time;
uint64_t anchor_dot = 0;
uint64_t rate_num = 1, rate_den = 1;
bool stopped = false;
// Real time: the next tick the sound kit's timer fires. The show's thread
// fires it in its waits, which wake at every refresh anyway, so no thread
// of its own wakes for it.
uint64_t timer_next_tick = 1;

// A sleeper on a clock that does not move looks again this often.
constexpr auto still_slice = std::chrono::milliseconds(20);

// Virtual time: the clock reading and the last tick run.
uint64_t vnow = 0;
uint64_t vtick = 0;

uint64_t last_scanout = 0;

uint64_t ns_to_dots(uint64_t ns) { return ns * (pc_dot_clock_hz / 1000) / 1000000; }
uint64_t dots_to_ns(uint64_t dots) {
  return (dots * 1000000 + pc_dot_clock_hz / 1000 - 1) / (pc_dot_clock_hz / 1000);
}

// Under real_lock.
uint64_t real_dots(steady::time_point t) {
  if (stopped || t <= anchor_time) return anchor_dot;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t - anchor_time).count();
  return anchor_dot + ns_to_dots(static_cast<uint64_t>(ns) * rate_num / rate_den);
}
steady::time_point real_time_of(uint64_t dot) {
  if (dot <= anchor_dot) return anchor_time;
  return anchor_time + std::chrono::nanoseconds(dots_to_ns(dot - anchor_dot) * rate_den / rate_num);
}

// Starts the real clock again at dot, stopped or running. Under real_lock.
void re_anchor(uint64_t dot, bool stop) {
  anchor_time = steady::now();
  anchor_dot = dot;
  stopped = stop;
  real_changed.notify_all();
}

// Hands the host a scan-out, unless a seek replays the show unseen.
void show_scanout(const pc_host& host, uint64_t tick) {
  if (study_unseen(tick)) return;
  if (host.scanout) host.scanout(tick);
  study_shown(tick);
}

// A replay for a host on real time ends at its target tick: the clock goes
// back to real time standing at that tick, whose scan-out the wait that
// goes on then takes; the timer fires the ticks after it.
void hand_back(uint64_t tick) {
  std::lock_guard<std::mutex> g(real_lock);
  virtual_mode = false;
  last_scanout = tick - 1;
  timer_next_tick = tick + 1;
  re_anchor(tick * pc_dots_per_refresh, study_state().paused);
}

// Real time: fires the sound kit's timer once for every tick up to `tick`
// it has not fired for, in order. A frame that takes several refreshes to
// draw has them all fired at its next wait, before that wait looks at what
// the timer changes.
void fire_timer(uint64_t tick) {
  while (timer_next_tick <= tick) soundkit_timer_tick(timer_next_tick++);
}

void run_virtual_tick() {
  // A paused clock holds here, before it moves; a seek leaves from here.
  study_hold();
  ++vtick;
  vnow = vtick * pc_dots_per_refresh;
  const bool hands_back = !host_virtual && vtick == study_replay_target();
  if (!hands_back) show_scanout(host_plugged(), vtick);
  key_tick(vtick);
  soundkit_virtual_tick(vtick);
  if (hands_back) hand_back(vtick);
}

// Real time: once a refresh has passed since the last scan-out, shows it
// and serves the host. A wait is entered after the show has drawn its
// frame, so a paused step's tick may pass there (steps); later in the wait
// only while the wait still waits.
void serve(bool steps) {
  if (virtual_mode) return;
  if (steps) study_release_step();
  const uint64_t tick = pc_tick_index();
  fire_timer(tick);
  if (tick == last_scanout) return;
  last_scanout = tick;
  const pc_host& host = host_plugged();
  show_scanout(host, tick);
  if (host.idle) host.idle();
  study_hold();
}

// Real time: the host's wake, when it is due by now; else the dot it is
// next due at (0: none).
uint64_t host_wake() {
  const pc_host& host = host_plugged();
  if (virtual_mode || !host.wake_due || !host.wake) return 0;
  const uint64_t due = host.wake_due();
  if (due == 0 || due > pc_now()) return due;
  host.wake();
  return host.wake_due();
}

// The earlier of two dots, 0 meaning none.
uint64_t earlier(uint64_t a, uint64_t b) { return a == 0 ? b : b == 0 || a < b ? a : b; }

// Real time, stopped (study mode's pause): a wait for a moment before the
// next tick, such as a retrace's end, is over at once, the clock standing
// then at that moment, as the virtual clock moves within a refresh. No
// tick passes, so nothing shows; a paused step is let on only by a wait
// for the next tick, after the show has drawn the frame it shows. A seek's
// landing stands at the very start of its tick, inside the retrace.
bool stand_within_refresh(uint64_t t) {
  if (pc_tick_index() != last_scanout) return false;
  std::lock_guard<std::mutex> g(real_lock);
  if (!stopped || t / pc_dots_per_refresh != anchor_dot / pc_dots_per_refresh) return false;
  if (t > anchor_dot) re_anchor(t, true);
  return true;
}

}  // namespace

void pc_service() { serve(true); }

void pc_clock_start(bool virtual_time, uint64_t ticks_passed) {
  host_virtual = virtual_time;
  pc_clock_replay(ticks_passed);
  if (virtual_time) return;
  std::lock_guard<std::mutex> g(real_lock);
  virtual_mode = false;
  timer_next_tick = ticks_passed + 1;
  rate_num = rate_den = 1;
  re_anchor(ticks_passed * pc_dots_per_refresh, false);
}

void pc_clock_replay(uint64_t ticks_passed) {
  {
    std::lock_guard<std::mutex> g(real_lock);
    virtual_mode = true;
    real_changed.notify_all();
  }
  vtick = ticks_passed;
  vnow = vtick * pc_dots_per_refresh;
  last_scanout = ticks_passed;
}

bool pc_clock_is_virtual() { return virtual_mode; }

uint64_t pc_now() {
  if (virtual_mode) return vnow;
  std::lock_guard<std::mutex> g(real_lock);
  return real_dots(steady::now());
}

uint64_t pc_tick_index() {
  if (virtual_mode) return vtick;
  return pc_now() / pc_dots_per_refresh;
}

void pc_clock_stop(bool stop) {
  if (virtual_mode) return;
  std::lock_guard<std::mutex> g(real_lock);
  re_anchor(real_dots(steady::now()), stop);
}

void pc_clock_set_rate(uint32_t num, uint32_t den) {
  std::lock_guard<std::mutex> g(real_lock);
  if (!virtual_mode) re_anchor(real_dots(steady::now()), stopped);
  rate_num = num;
  rate_den = den;
}

void pc_clock_stand_at(uint64_t t) {
  if (virtual_mode) return;
  std::lock_guard<std::mutex> g(real_lock);
  re_anchor(t, true);
}

void pc_sleep_until_dot(uint64_t t) {
  std::unique_lock<std::mutex> g(real_lock);
  if (virtual_mode || stopped) {
    real_changed.wait_for(g, still_slice);
    return;
  }
  if (real_dots(steady::now()) >= t) return;
  real_changed.wait_until(g, real_time_of(t));
}

void pc_timer_catch_up() {
  if (!virtual_mode) fire_timer(pc_tick_index());
}

void pc_wait_until(uint64_t t) {
  while (virtual_mode) {
    if ((vtick + 1) * pc_dots_per_refresh > t) {
      if (t > vnow) vnow = t;
      return;
    }
    run_virtual_tick();
  }
  if (stand_within_refresh(t)) return;
  pc_service();
  for (;;) {
    const uint64_t now = pc_now();
    if (now >= t) break;
    // Wake at every tick on the way so the display keeps refreshing, and
    // where the host asks to.
    const uint64_t next_tick = (now / pc_dots_per_refresh + 1) * pc_dots_per_refresh;
    const uint64_t until = earlier(host_wake(), next_tick < t ? next_tick : t);
    if (!study_release_step()) pc_sleep_until_dot(until);
    serve(false);
  }
}

void pc_wait_change(const std::atomic<uint32_t>& v, uint32_t old) {
  while (virtual_mode) {
    if (v.load() != old) return;
    run_virtual_tick();
  }
  pc_service();
  // Changed already (a seek's replay hands the clock back after the tick
  // that changes it): the wait is over, and a refresh a paused step lets
  // pass while the host is served belongs to the next wait, once the show
  // has drawn its frame.
  if (v.load() != old) return;
  // Only the timer changes what the waits watch, and the service above
  // fired it for every tick the clock has reached: the next tick's firing
  // ends this wait. Between the refreshes the host's wakes come first.
  study_release_step();
  while (!virtual_mode && v.load() == old) {
    pc_sleep_until_dot(earlier(host_wake(), timer_next_tick * pc_dots_per_refresh));
    serve(false);
  }
}
