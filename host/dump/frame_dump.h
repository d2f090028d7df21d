#pragma once
// The frame dump of a headless run: every scan-out as DIR/NNNNN.png, and
// DIR/frames.tsv listing them with the part and its step.

#include <cstdint>
#include <string>

#include "framework/host.h"

// Creates DIR if needed, starts frames.tsv and fills in *host with the
// dump's scan-out and finish. False (after a message on standard error)
// when that fails.
bool frame_dump_start(const std::string& dir, pc_host* host);
// The host's scan-out while dumping.
void frame_dump_scanout(uint64_t tick);
// Closes frames.tsv; false when anything could not be written.
bool frame_dump_finish();
