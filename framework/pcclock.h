#pragma once
// The emulated PC's one clock: the VGA dot clock of the 320x200 mode.
// A refresh period is 800 dots x 449 lines at 25.175 MHz (70.086 Hz). Every
// tick (the end of a period) is one scan-out of the display, the moment the
// sound kit's timer fires, and the start of the vertical retrace.
//
// Two kinds of time drive it:
// - real: the clock follows the monotonic clock; waits sleep;
// - virtual: the clock moves only when the program waits, straight to the
//   event it waits for, so a run is as fast as the CPU allows and the same
//   on every machine.

#include <atomic>
#include <cstdint>

inline constexpr uint64_t pc_dot_clock_hz = 25175000;
inline constexpr uint64_t pc_dots_per_refresh = 800 * 449;
inline constexpr uint64_t pc_retrace_dots = 2 * 800;  // two lines of retrace
// Refresh rate in thousandths of a hertz, as the sound kit reports it.
inline constexpr uint32_t pc_refresh_millihertz =
    static_cast<uint32_t>(pc_dot_clock_hz * 1000 / pc_dots_per_refresh);

// Chooses the kind of time; call once before anything else runs. With
// ticks_passed the clock starts as if that many refreshes had already
// happened (a show started at a later part keeps the refresh numbers of the
// whole show).
void pc_clock_start(bool virtual_time, uint64_t ticks_passed = 0);
bool pc_clock_is_virtual();
// Study mode's seek (framework/study.h): the show replays on the virtual
// clock from ticks_passed; a host on real time gets the clock back where
// the replay reaches its target.
void pc_clock_replay(uint64_t ticks_passed);
// Real time: stops the clock or lets it go on from where it stands; runs
// it at num / den of the display's rate; sets a stopped clock at dot t.
void pc_clock_stop(bool stop);
void pc_clock_set_rate(uint32_t num, uint32_t den);
void pc_clock_stand_at(uint64_t t);

// Dots since the machine started.
uint64_t pc_now();
// Number of the last tick that has happened (ticks are numbered from 1;
// tick k happens at k * pc_dots_per_refresh).
uint64_t pc_tick_index();

// Waits until the clock reaches t (virtual: moves it there, running every
// tick on the way).
void pc_wait_until(uint64_t t);
// Waits until v, which only the kit's timer changes, no longer holds old.
// Under real time this sleeps until each next tick and fires the timer
// there; under virtual time it runs ticks until the value changes.
void pc_wait_change(const std::atomic<uint32_t>& v, uint32_t old);

// A virtual tick runs, in order: the plugged host's scan-out, the key
// queue's scripted presses, the sound kit's timer (soundkit_virtual_tick).
// Under real time the show's own thread fires the kit's timer
// (soundkit_timer_tick) in its waits, once for every tick that has passed:
// they wake at each refresh anyway, so no thread wakes for the timer alone.

// Real time: fires the kit's timer for the ticks that have passed and
// once a refresh has passed since the last scan-out, shows the display and
// lets the host handle its events (the plugged host's scan-out and idle,
// framework/host.h). Every wait does this; code that blocks on something
// else (the terminal) calls it while it waits.
void pc_service();
// Real time: fires the kit's timer for the ticks that have passed, and
// nothing else: a wait for the timer's next firing calls it before it
// reads what the timer changes, so the frame it ends is the one after
// what has passed.
void pc_timer_catch_up();

// Real time: sleeps until the clock reaches dot t, or less when the clock
// stops, changes its rate or goes on: callers look at the clock again.
void pc_sleep_until_dot(uint64_t t);
