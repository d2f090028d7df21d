#pragma once
// The frame dump of a headless run: every scan-out as DIR/NNNNN.png, and
// DIR/frames.tsv listing them with the part and its step.

#include <cstdint>
#include <string>

#include "framework/host.h"

// The digits of a frame's name: a show's refreshes fit in five; a looping
// show's keep counting, so its names are wide enough for years of them.
constexpr int frame_dump_digits = 5;
constexpr int frame_dump_loop_digits = 10;

// Creates DIR if needed, starts frames.tsv and fills in *host with the
// dump's scan-out and finish; every frame's name gets digits digits. False
// (after a message on standard error) when that fails.
bool frame_dump_start(const std::string& dir, int digits, pc_host* host);
// The host's scan-out while dumping.
void frame_dump_scanout(uint64_t tick);
// Closes frames.tsv; false when anything could not be written.
bool frame_dump_finish();
