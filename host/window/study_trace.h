#pragma once
// Study mode's timing trace in the window, for measuring how long a key
// takes to its picture (bench/study/window_seek.py). Off unless the
// environment has KELVAR_STUDY_TRACE=1; then it writes to standard error one
// line for each of the viewer's keys as the window takes it, and one for each
// scan-out the window presents:
//
//   study-trace key SECONDS NAME REPEAT
//   study-trace shown SECONDS REFRESH
//
// SECONDS is the monotonic clock (CLOCK_MONOTONIC, the one a measuring
// script reads as time.monotonic()), REFRESH the number a person sees
// (1 to 2076), REPEAT 1 for a key's auto-repeat.

#include <SDL.h>

#include <cstdint>

// Reads the environment once, when the window opens.
void study_trace_start();
void study_trace_key(const SDL_KeyboardEvent& key);
// After the scan-out of refresh r (numbered from 0) reached the screen.
void study_trace_shown(uint64_t r);
