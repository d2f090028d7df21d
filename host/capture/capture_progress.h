#pragma once
// What a capture says while it runs: on a terminal, a one-line bar on
// standard error (the part, the share of the show done, the speed as a
// multiple of real time, the time left), redrawn at most ten times a second;
// and at the end one closing line, terminal or not.

#include <chrono>
#include <cstdint>
#include <string>

#include "framework/show_length.h"

// The whole show in refreshes: the picture part's retrace waits, the torus
// part's frames and the tunnel's.
inline constexpr uint64_t show_length_refreshes =
    picture_part_refreshes + torus_part_refreshes + tunnel_part_refreshes;

struct capture_progress {
  bool on_terminal = false;
  std::chrono::steady_clock::time_point start, drawn;
  bool shown = false;  // a bar is on the line
};

void capture_progress_start(capture_progress* p, bool on_terminal);
// After each scan-out: redraws the bar when it is due. refresh: the show's
// (from its start); captured: refreshes captured so far.
void capture_progress_update(capture_progress* p, uint64_t refresh, uint64_t captured,
                             const char* part);
// Takes the bar off the line before anything else is written there.
void capture_progress_clear(capture_progress* p);
double capture_progress_seconds(const capture_progress* p);

// The bar's text at the show's refresh `refresh`, `captured` refreshes
// having taken `seconds`.
std::string capture_progress_bar(uint64_t refresh, uint64_t captured, const char* part,
                                 double seconds);
// "kelvar: wrote FILE: 29.65 s of video, 152.3 MB, 54.3x real time"
std::string capture_closing_line(const std::string& path, double video_seconds, uint64_t bytes,
                                 double seconds);
