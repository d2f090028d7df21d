#pragma once
// The frame dump of a headless run: every scan-out as DIR/NNNNN.png, and
// DIR/frames.tsv listing them with the part and its step.

#include <cstdint>
#include <string>

// Creates DIR if needed and starts frames.tsv. False (after a message on
// standard error) when that fails.
bool frame_dump_start(const std::string& dir);
// The clock's scan-out hook while dumping.
void frame_dump_scanout(uint64_t tick);
// Closes frames.tsv; false when anything could not be written.
bool frame_dump_finish();
