#pragma once
// The emulated keyboard: key presses queue up; polling leaves them there.

#include <cstdint>

// Nonzero while a keystroke is waiting; takes nothing out of the queue.
int kbhit();
// Takes the oldest keystroke out of the queue (0 when none waits).
int getch();

// The host queues a key press (a window's key event).
void key_press(int code);
// Virtual time: a key press that arrives at the given tick (for scripted
// runs and tests).
void key_press_at_tick(int code, uint64_t tick);
// Delivers the scripted presses due at this tick.
void key_tick(uint64_t tick);
void key_reset();
