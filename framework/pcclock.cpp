#include "framework/pcclock.h"

#include "framework/host.h"
#include "framework/keyboard.h"
#include "framework/study.h"

#include <time.h>
#include <chrono>
#include <thread>

namespace {

bool virtual_mode = true;
std::chrono::steady_clock::time_point real_base;

// Virtual time: the clock reading and the last tick run.
uint64_t vnow = 0;
uint64_t vtick = 0;

pc_tick_fn virtual_tick_hook = nullptr;
uint64_t last_scanout = 0;

uint64_t ns_to_dots(uint64_t ns) { return ns * (pc_dot_clock_hz / 1000) / 1000000; }
uint64_t dots_to_ns(uint64_t dots) {
  return (dots * 1000000 + pc_dot_clock_hz / 1000 - 1) / (pc_dot_clock_hz / 1000);
}

// Hands the host a scan-out, unless a seek replays the show unseen.
void show_scanout(const pc_host& host, uint64_t tick) {
  if (study_unseen(tick)) return;
  if (host.scanout) host.scanout(tick);
  study_shown(tick);
}

void run_virtual_tick() {
  // A paused clock holds here, before it moves; a seek leaves from here.
  study_hold();
  ++vtick;
  vnow = vtick * pc_dots_per_refresh;
  show_scanout(host_plugged(), vtick);
  key_tick(vtick);
  if (virtual_tick_hook) virtual_tick_hook(vtick);
}

}  // namespace

void pc_service() {
  if (virtual_mode) return;
  const uint64_t tick = pc_tick_index();
  if (tick == last_scanout) return;
  last_scanout = tick;
  const pc_host& host = host_plugged();
  show_scanout(host, tick);
  if (host.idle) host.idle();
  study_hold();
}

void pc_clock_start(bool virtual_time, uint64_t ticks_passed) {
  virtual_mode = virtual_time;
  real_base = std::chrono::steady_clock::now() -
              std::chrono::nanoseconds(dots_to_ns(ticks_passed * pc_dots_per_refresh));
  vtick = ticks_passed;
  vnow = vtick * pc_dots_per_refresh;
  last_scanout = ticks_passed;
}

bool pc_clock_is_virtual() { return virtual_mode; }

uint64_t pc_now() {
  if (virtual_mode) return vnow;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now() - real_base)
                      .count();
  return ns_to_dots(static_cast<uint64_t>(ns));
}

uint64_t pc_tick_index() {
  if (virtual_mode) return vtick;
  return pc_now() / pc_dots_per_refresh;
}

void pc_sleep_until_dot(uint64_t t) {
  const auto when = real_base + std::chrono::nanoseconds(dots_to_ns(t));
  std::this_thread::sleep_until(when);
}

void pc_wait_until(uint64_t t) {
  if (virtual_mode) {
    while ((vtick + 1) * pc_dots_per_refresh <= t) run_virtual_tick();
    if (t > vnow) vnow = t;
    return;
  }
  pc_service();
  for (;;) {
    const uint64_t now = pc_now();
    if (now >= t) break;
    // Wake at every tick on the way so the display keeps refreshing.
    const uint64_t next_tick = (now / pc_dots_per_refresh + 1) * pc_dots_per_refresh;
    pc_sleep_until_dot(next_tick < t ? next_tick : t);
    pc_service();
  }
}

void pc_wait_change(const std::atomic<uint32_t>& v, uint32_t old) {
  if (virtual_mode) {
    while (v.load() == old) run_virtual_tick();
    return;
  }
  pc_service();
  v.wait(old);
  pc_service();
}

void pc_set_virtual_tick_hook(pc_tick_fn fn) { virtual_tick_hook = fn; }
